// PWF version 7 waypoint files: the older, uncompressed format.
#pragma once

#include <cstdint>

#include "graph/node.h"

class Nodix;

enum class PwfResult : int32_t {
  BadVersion = 0,
  BadHeader = 1,
  BadCount = 2,
  ShortNode = 3,
  BadNumber = 4,
  OpenFailed = 5,
  Ok = 6,
};

PwfResult loadPwf(Nodix& graph, const char* path);
// True when the whole file was written.
bool savePwf(Nodix& graph, const char* name, const char* directory);
