// What a repair or a thinning took out of a graph, as the conversion reports
// it and the pictures draw it.
#pragma once

#include <cstdint>

#include "graph/node.h"

// A node taken out: its position in the array when it went, and where it
// stood on the map.
struct DeletedNode {
  int32_t index = 0;
  Vec3 origin;
};

// A link cleared, by the array positions of its two ends.
struct RemovedLink {
  int32_t from = 0;
  int32_t to = 0;
};
