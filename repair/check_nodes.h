// The consistency check of a graph, and its repair.
//
// Consistent means: each node's number is its position; each node has a used
// link or is the target of one; used links stay inside the array and never
// point back at their own node; and node 0 and every other node reach each
// other along the links.
#pragma once

#include <cstdint>

#include "graph/graph.h"
#include "repair/repair_session.h"

// The passes a session may make before every check answers false at once.
// The older program stopped at the same count: a map whose faults need more
// passes was given up then, and is given up now.
constexpr int32_t kMaxCheckPasses = 64;

// True when graph is consistent at the end of the call. With repair set, each
// finding is mended (and noted in the session) until none is left or the
// passes run out. Every finding and mend is a diagnostic in the session's
// log; an empty graph answers false without one.
bool checkNodes(Graph& graph, bool repair, RepairSession& session);

// Takes the node at position number out of the array: links to it are
// cleared, and numbers and link indices behind it move down by one. A number
// outside the array changes nothing.
void deleteNode(Graph& graph, int32_t number);
