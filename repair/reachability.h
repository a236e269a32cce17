// Which nodes are joined to node 0 along the used links, both ways. The
// check refuses a graph where some node is not, and the pictures mark such
// nodes, so both read the same two searches from here.
#pragma once

#include <vector>

#include "graph/node.h"

// One entry per node: 1 where a bot starting at node 0 can walk to the node.
// Links outside the array are not followed. REQUIRES: nodes is not empty.
std::vector<char> reachedFromStart(const std::vector<Node>& nodes);

// One entry per node: 1 where a bot starting at the node can walk to node 0.
// REQUIRES: nodes is not empty.
std::vector<char> reachingStart(const std::vector<Node>& nodes);
