// STUB until the codec lands.
#include "graph/ulz.h"
int32_t ulzCompressBound(int32_t length) { return length + length / 128 + 16; }
int32_t ulzCompress(UlzTables&, const uint8_t*, int32_t, uint8_t*) { return 0; }
int32_t ulzDecompress(const uint8_t*, int32_t, uint8_t*, int32_t) { return -1; }
