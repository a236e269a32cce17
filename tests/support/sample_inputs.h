// Small conversion inputs the end-to-end tests share: a six-node ring as a
// PWF and as a graph file, and a PWF the repair mends without losing a node.
#pragma once

#include <string>
#include <vector>

#include "tests/support/waypoint_files.h"

namespace fixture {

inline std::string goodPwf() { return pwfFileBytes(ring(6)); }

inline std::string goodGraph() { return graphFileBytes(ring(6), "Mapper Joe"); }

// A link beyond the array: the repair drops it and keeps every node.
inline std::string repairablePwf() {
  std::vector<Node> nodes = ring(6);
  nodes[2].links[6].index = 40;
  return pwfFileBytes(nodes);
}

}  // namespace fixture
