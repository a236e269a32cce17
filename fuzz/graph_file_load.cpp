// Loads arbitrary bytes as a graph file. The bytes go through a real file, as
// the loader opens the file itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/diagnostics.h"
#include "fuzz/scratch_directory.h"
#include "graph/graph_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::makeScratchDirectory("graph");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Graph graph;
  DiscardDiagnostics silent;
  const std::string directory = fuzz::scratchDirectory().string();
  if (!fuzz::writeScratchFile(directory + "/input.graph", data, size)) {
    return 0;
  }

  if (loadGraphFile(graph, directory.c_str(), "input.graph", "Graph", silent).ok()) {
    // A loaded graph holds exactly its declared nodes, and an author that
    // fits the part of the extension header it is read from.
    if (graph.nodes.size() != static_cast<size_t>(graph.header.length) ||
        graph.author.size() > kExtenAuthorBytes) {
      __builtin_trap();
    }
  }
  return 0;
}
