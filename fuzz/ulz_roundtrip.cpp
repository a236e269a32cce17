// Compresses arbitrary bytes and checks that they come back exactly, that the
// output stays within the bound, that one byte less of room is refused, and
// that the bytes are those of the reference compressor although the tables
// keep the entries of every earlier input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "graph/ulz.h"
#include "graph/ulz_reference.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) {
    return 0;
  }
  static std::unique_ptr<UlzTables> tables(new UlzTables);
  static std::unique_ptr<ulz_reference::Tables> referenceTables(new ulz_reference::Tables);
  const int32_t length = static_cast<int32_t>(size);
  const int32_t bound = ulzCompressBound(length);
  std::vector<uint8_t> compressed(static_cast<size_t>(bound));
  const int32_t packed = ulzCompress(*tables, data, length, compressed.data());
  if (packed <= 0 || packed > bound) {
    __builtin_trap();
  }
  std::vector<uint8_t> expected(static_cast<size_t>(bound));
  if (ulz_reference::compress(*referenceTables, data, length, expected.data()) != packed ||
      std::memcmp(expected.data(), compressed.data(), static_cast<size_t>(packed)) != 0) {
    __builtin_trap();
  }
  std::unique_ptr<uint8_t[]> output(new uint8_t[size]);
  if (ulzDecompress(compressed.data(), packed, output.get(), length) != length ||
      std::memcmp(output.get(), data, size) != 0) {
    __builtin_trap();
  }
  if (ulzDecompress(compressed.data(), packed, output.get(), length - 1) != -1) {
    __builtin_trap();
  }
  return 0;
}
