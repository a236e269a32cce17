// Loads arbitrary bytes as a graph file. The bytes go through a real file, as
// the loader opens the file itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/nodix.h"
#include "core/logger.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Nodix graph;
  Logger::instance().setDisabled(true);
  const std::string path = fuzzDirectory() + "/input.graph";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return 0;
  }
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  char extension[64] = {};
  if (loadGraphFile(graph, fuzzDirectory().c_str(), "input.graph", "Graph", extension)) {
    // A loaded graph holds exactly its declared nodes.
    if (graph.nodes.size() != static_cast<size_t>(graph.header.length)) {
      __builtin_trap();
    }
  }
  return 0;
}
