// Compresses arbitrary bytes and checks that they come back exactly, that the
// output stays within the bound, and that one byte less of room is refused.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "graph/ulz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 20)) {
    return 0;
  }
  static std::unique_ptr<UlzTables> tables(new UlzTables);
  const int32_t length = static_cast<int32_t>(size);
  const int32_t bound = ulzCompressBound(length);
  std::vector<uint8_t> compressed(static_cast<size_t>(bound));
  const int32_t packed = ulzCompress(*tables, data, length, compressed.data());
  if (packed <= 0 || packed > bound) {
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
