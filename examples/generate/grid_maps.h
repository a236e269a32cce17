// The older benchmark corpus: square-ish grids of nodes with diagonals in
// every other cell, the points shifted a little per file. Kept beside the
// map corpus so that figures on both can be compared.
#pragma once

#include <vector>

#include "graph/node.h"

namespace mapgen {

// REQUIRES: 1 <= count <= kMaxNodes.
std::vector<Node> jitteredGrid(int count, int fileIndex);

}  // namespace mapgen
