// Loads arbitrary bytes as a graph file. The bytes go through a real file, as
// the loader opens the file itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "core/diagnostics.h"
#include "graph/graph_file.h"

namespace {

const std::string& fuzzDirectory() {
  static const std::string directory = [] {
    auto path = std::filesystem::temp_directory_path() /
                ("nodix-fuzz-graph-" + std::to_string(static_cast<long long>(::getpid())));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return directory;
}

void removeFuzzDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(fuzzDirectory(), ignored);
}

}  // namespace

// libFuzzer ends through exit() once its runs or its time are used up. The
// name is made first, so that it outlives the handler that reads it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzDirectory();
  std::atexit(removeFuzzDirectory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Graph graph;
  DiscardDiagnostics silent;
  const std::string path = fuzzDirectory() + "/input.graph";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return 0;
  }
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  if (loadGraphFile(graph, fuzzDirectory().c_str(), "input.graph", "Graph", silent)) {
    // A loaded graph holds exactly its declared nodes, and an author that
    // fits the part of the extension header it is read from.
    if (graph.nodes.size() != static_cast<size_t>(graph.header.length) ||
        graph.author.size() > kExtenAuthorBytes) {
      __builtin_trap();
    }
  }
  return 0;
}
