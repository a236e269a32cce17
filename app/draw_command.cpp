// The picture commands: an SVG picture, the HTML viewer or a 3D model beside
// a graph file, for people who debug a graph by looking at it. Any graph that
// loads is drawn, consistent or not, since the broken parts are what the
// pictures are for.
#include <functional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "convert/file_names.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/platform.h"
#include "draw/graph_html_file.h"
#include "draw/graph_gltf_file.h"
#include "draw/graph_svg_file.h"
#include "graph/graph_file.h"

namespace {

// Writes the picture of a loaded graph as the file named; a failure says why.
using PictureOfGraph = std::function<Status(const Graph& graph, const std::string& picture)>;

// Loads `file`, writes its picture as `picture` and tells the console;
// `kind` names the picture in the line of a saved one.
int drawLoadedGraph(Console& console, const std::string& file, const std::string& picture,
                    const char* kind, const PictureOfGraph& draw) {
  Graph graph;
  const Status loaded = loadGraphFile(graph, ".", file.c_str(), "Graph", Logger::instance());
  std::string failure;
  if (!loaded.ok()) {
    // The console repeats the log's line for a file that did not open.
    failure = loaded.systemError() == 0 ? loaded.what()
                                        : joinPath(".", file) + ": " +
                                              platform::describeError(loaded.systemError()) + ".";
  } else {
    const Status drawn = draw(graph, picture);
    if (!drawn.ok()) {
      failure = pictureFailureText(drawn);
    }
  }
  if (!failure.empty()) {
    console.printEssential("ERROR: unable to draw %s: %s", file.c_str(), failure.c_str());
    return kExitFailure;
  }
  console.print("%s: %s saved as %s (%d nodes).", file.c_str(), kind, picture.c_str(),
                static_cast<int>(graph.nodes.size()));
  return kExitSuccess;
}

}  // namespace

int drawGraph(Console& console, const std::string& file) {
  return drawLoadedGraph(console, file, pictureNameForGraph(file), "picture",
                         [&file](const Graph& graph, const std::string& picture) {
                           return saveGraphSvg(".", picture.c_str(), graph.nodes, nullptr,
                                               SvgCaption{file, graph.author}, Logger::instance());
                         });
}

int viewGraph(Console& console, const std::string& file) {
  return drawLoadedGraph(console, file, viewerNameForGraph(file), "viewer",
                         [&](const Graph& graph, const std::string& page) {
                           const GraphPageTitle title{fileNameOf(file), graph.author};
                           return saveGraphHtml(".", page.c_str(), graph.nodes, title, nullptr,
                                                Logger::instance());
                         });
}

int modelGraph(Console& console, const std::string& file) {
  return drawLoadedGraph(console, file, modelNameForGraph(file), "3D model",
                         [](const Graph& graph, const std::string& model) {
                           return saveGraphGltf(".", model.c_str(), graph.nodes, nullptr,
                                                Logger::instance());
                         });
}
