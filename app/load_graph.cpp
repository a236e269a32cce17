#include "app/load_graph.h"

#include "core/logger.h"
#include "graph/graph_file.h"
#include "repair/check_nodes.h"
#include "repair/repair_session.h"

bool loadAndCheckGraph(Graph& graph, bool check, const char* fileName, const char* directory) {
  graph.nodes.clear();
  const bool loaded =
      loadGraphFile(graph, directory, fileName, "Graph", Logger::instance()).ok();
  if (!check || !loaded) {
    // A file the loader rejects is never judged by the nodes it left behind,
    // however consistent they look.
    return loaded;
  }
  RepairSession session(Logger::instance());
  return checkNodes(graph, false, session);
}

Status loadGraphWithReason(Graph& graph, const char* fileName, const char* directory) {
  graph.nodes.clear();
  return loadGraphFile(graph, directory, fileName, "Graph", Logger::instance());
}
