#include "app/load_graph.h"

#include "app/nodix.h"
#include "core/logger.h"
#include "graph/graph_file.h"

bool loadAndCheckGraph(Nodix& graph, bool check, const char* fileName, const char* directory) {
  graph.nodes.clear();
  const bool loaded =
      loadGraphFile(graph, directory, fileName, "Graph", Logger::instance()).ok();
  if (!check || !loaded) {
    // A file the loader rejects is never judged by the nodes it left behind,
    // however consistent they look.
    return loaded;
  }
  return graph.checkNodes(false);
}
