// Feeds arbitrary bytes to the decompressor. The output buffer is exactly the
// limit, so any write past it is caught by the address sanitizer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "graph/ulz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) {
    return 0;
  }
  // The first two bytes choose the limit, so that streams meet it at every
  // point: before, inside and after a run or a match.
  const int32_t limit = static_cast<int32_t>(data[0] | (data[1] << 8));
  data += 2;
  size -= 2;
  std::unique_ptr<uint8_t[]> output(new uint8_t[static_cast<size_t>(limit)]);
  const int32_t produced = ulzDecompress(data, static_cast<int32_t>(size), output.get(), limit);
  if (produced < -1 || produced > limit) {
    __builtin_trap();
  }
  if (produced > 0) {
    // A stream that fits decodes to the same bytes with no room to spare,
    // where the decoder cannot take its block-copy shortcuts.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[static_cast<size_t>(produced)]);
    if (ulzDecompress(data, static_cast<int32_t>(size), exact.get(), produced) != produced ||
        std::memcmp(exact.get(), output.get(), static_cast<size_t>(produced)) != 0) {
      __builtin_trap();
    }
  }
  return 0;
}
