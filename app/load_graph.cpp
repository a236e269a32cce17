#include "app/load_graph.h"

#include <cstring>

#include "app/nodix.h"
#include "graph/graph_file.h"

namespace {

// The part of the extension header the loader hands over; the author leads it.
constexpr size_t kExtensionBufferSize = 64;

}  // namespace

bool loadAndCheckGraph(Nodix& graph, bool check, const char* fileName, const char* directory) {
  graph.nodes.clear();
  char extension[kExtensionBufferSize] = {};
  const bool loaded = loadGraphFile(graph, directory, fileName, "Graph", extension);
  // A failed load or a file without extension header leaves the buffer zero:
  // an empty author.
  graph.author.assign(extension, strnlen(extension, sizeof(extension)));
  if (!check || !loaded) {
    // A file the loader rejects is never judged by the nodes it left behind,
    // however consistent they look.
    return loaded;
  }
  return graph.checkNodes(false);
}
