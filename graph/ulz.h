// ULZ: the byte-oriented LZ77 coder of graph file payloads.
#pragma once

#include <cstdint>

struct UlzTables;

int32_t ulzCompressBound(int32_t length);
int32_t ulzCompress(UlzTables& tables, const uint8_t* input, int32_t length, uint8_t* output);
int32_t ulzDecompress(const uint8_t* input, int32_t length, uint8_t* output, int32_t limit);
