// Which nodes of an array are cut off from the rest of the graph: the nodes
// a bot can never walk to from node 0, the nodes from which it can never walk
// back to node 0, and the dead ends that lead nowhere at all. The pictures
// mark them; nothing here changes the array.
#pragma once

#include <cstdint>
#include <vector>

#include "graph/node.h"

// A link that a bot can follow: used, inside the array, and not to itself.
bool linksToOtherNode(const Link& link, int32_t self, size_t count);

// One entry per node, true where the node is cut off as described above.
// Node 0 reaches itself; a single node without links is a dead end.
std::vector<bool> cutOffNodes(const std::vector<Node>& nodes);
