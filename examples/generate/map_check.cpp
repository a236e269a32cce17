/*
 * Copies the nodes into a Graph, runs checkNodes with the given repair flag under a fresh
 * RepairSession, and returns its verdict, diagnostics, pass count and resulting nodes.
 */
#include "examples/generate/map_check.h"

#include "core/diagnostics.h"
#include "graph/graph.h"
#include "repair/check_nodes.h"
#include "repair/repair_session.h"

namespace mapgen {

CheckOutcome checkMap(const std::vector<Node>& nodes, bool repair) {
  CheckOutcome outcome;
  DiagnosticList log;
  RepairSession session(log);
  Graph graph;
  graph.nodes = nodes;
  outcome.consistent = checkNodes(graph, repair, session);
  outcome.messages = log.messages();
  outcome.passes = session.checkPasses;
  outcome.nodes = graph.nodes;
  return outcome;
}

}  // namespace mapgen
