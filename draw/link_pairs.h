// The links of a graph as a drawing shows them: each pair of nodes joined
// once, whatever the number of slots that join them, and told apart by
// whether a bot can walk them both ways.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "graph/node.h"

struct LinkPairs {
  // Both nodes link to each other: (lower index, higher index), once.
  std::vector<std::pair<int32_t, int32_t>> twoWay;
  // Only the first node links to the second: (from, to).
  std::vector<std::pair<int32_t, int32_t>> oneWay;
};

// The links between nodes that are `shown` (one entry per node), in the
// order of their first slot. A link to the node itself or outside the array
// joins nothing and is left out.
LinkPairs linkPairs(const std::vector<Node>& nodes, const std::vector<bool>& shown);
