// Thinning: cutting the long detours out of a consistent graph.
#pragma once

#include <cstdint>

#include "graph/graph.h"
#include "repair/repair_session.h"

// Examines the links of the node at position and cuts those that a shorter
// link in about the same direction makes useless, together with the links
// back from their targets. Every cut (and every cut refused because an
// earlier one of this call already emptied the slot) is a diagnostic at
// "INFO"; every cleared link is noted in the session. Never deletes a node.
// A position outside the array changes nothing.
// REQUIRES: every node's number is its position (the graph passed checkNodes).
void removeUselessConnections(Graph& graph, int32_t position, RepairSession& session);

// `passes` rounds over the array: each calls removeUselessConnections for the
// number of every node, in array order. The graph, the messages and the noted
// links come out exactly as from those calls, but a node whose links did not
// change since its last call is not examined again; its last call's messages
// are repeated instead.
void thinGraph(Graph& graph, int passes, RepairSession& session);
