// The picture commands: an SVG picture or a 3D model beside a graph file,
// for people who debug a graph by looking at it. Any graph that loads is
// drawn, consistent or not, since the broken parts are what the picture is
// for.
#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "convert/file_names.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/platform.h"
#include "draw/graph_gltf_file.h"
#include "draw/graph_svg_file.h"
#include "graph/graph_file.h"

namespace {

// Writes the named file in the current directory from the loaded nodes.
using GraphWriter = std::function<Status(const char* fileName, const std::vector<Node>& nodes)>;

// Loads `file` and has `write` put its `output` beside it; `kind` names
// what was written in the console's lines ("picture", "3D model").
int writeBeside(Console& console, const std::string& file, const std::string& output,
                const char* kind, const GraphWriter& write) {
  Graph graph;
  const Status loaded = loadGraphFile(graph, ".", file.c_str(), "Graph", Logger::instance());
  std::string failure;
  if (!loaded.ok()) {
    // The console repeats the log's line for a file that did not open.
    failure = loaded.systemError() == 0 ? loaded.what()
                                        : joinPath(".", file) + ": " +
                                              platform::describeError(loaded.systemError()) + ".";
  } else {
    const Status written = write(output.c_str(), graph.nodes);
    if (!written.ok()) {
      failure = pictureFailureText(written);
    }
  }
  if (!failure.empty()) {
    console.printEssential("ERROR: unable to draw %s: %s", file.c_str(), failure.c_str());
    return kExitFailure;
  }
  console.print("%s: %s saved as %s (%d nodes).", file.c_str(), kind, output.c_str(),
                static_cast<int>(graph.nodes.size()));
  return kExitSuccess;
}

}  // namespace

int drawGraph(Console& console, const std::string& file) {
  return writeBeside(console, file, pictureNameForGraph(file), "picture",
                     [](const char* fileName, const std::vector<Node>& nodes) {
                       return saveGraphSvg(".", fileName, nodes, nullptr, Logger::instance());
                     });
}

int modelGraph(Console& console, const std::string& file) {
  return writeBeside(console, file, modelNameForGraph(file), "3D model",
                     [](const char* fileName, const std::vector<Node>& nodes) {
                       return saveGraphGltf(".", fileName, nodes, nullptr, Logger::instance());
                     });
}
