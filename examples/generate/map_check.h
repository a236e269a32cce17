// The program's own consistency check and repair, run on a generated map for
// the tests. The one place where they call it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graph/node.h"

namespace mapgen {

struct CheckOutcome {
  bool consistent = false;
  std::vector<std::string> messages;  // the check's diagnostics, in order
  int32_t passes = 0;                 // passes the check made
  std::vector<Node> nodes;            // the map after the check (and repair)
};

CheckOutcome checkMap(const std::vector<Node>& nodes, bool repair);

}  // namespace mapgen
