// What a repair or a thinning took out of a graph, as the conversion reports
// it and the pictures draw it.
#pragma once

#include <cstdint>

#include "graph/node.h"

// A node taken out: its position in the array when it went, where it stood
// on the map, and its number in the graph as read. Deletions renumber the
// nodes behind them, so two deletions can share an index; a person looking
// for the node in the original file needs the number it had there.
struct DeletedNode {
  int32_t index = 0;
  Vec3 origin;
  int32_t originalNumber = 0;
};

// A link cleared, by the array positions of its two ends.
struct RemovedLink {
  int32_t from = 0;
  int32_t to = 0;
};

// A link the check cleared because it led nowhere: out of the array or back
// to its own node. `from` is the node's position in the graph as it ends up;
// `target` is the index the link held, as read.
struct RepairedLink {
  int32_t from = 0;
  int32_t target = 0;
  bool toItself = false;
};
