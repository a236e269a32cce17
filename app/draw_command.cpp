// The picture command: an SVG picture beside a graph file, for people who
// debug a graph by looking at it. Any graph that loads is drawn, consistent
// or not, since the broken parts are what the picture is for.
#include <string>

#include "app/commands.h"
#include "convert/file_names.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/platform.h"
#include "draw/graph_svg_file.h"
#include "graph/graph_file.h"

int drawGraph(Console& console, const std::string& file) {
  Graph graph;
  const std::string picture = pictureNameForGraph(file);
  const Status loaded = loadGraphFile(graph, ".", file.c_str(), "Graph", Logger::instance());
  std::string failure;
  if (!loaded.ok()) {
    // The console repeats the log's line for a file that did not open.
    failure = loaded.systemError() == 0 ? loaded.what()
                                        : joinPath(".", file) + ": " +
                                              platform::describeError(loaded.systemError()) + ".";
  } else {
    const Status drawn = saveGraphSvg(".", picture.c_str(), graph.nodes, nullptr,
                                      SvgCaption{file, graph.author}, Logger::instance());
    if (!drawn.ok()) {
      failure = pictureFailureText(drawn);
    }
  }
  if (!failure.empty()) {
    console.printEssential("ERROR: unable to draw %s: %s", file.c_str(), failure.c_str());
    return kExitFailure;
  }
  console.print("%s: picture saved as %s (%d nodes).", file.c_str(), picture.c_str(),
                static_cast<int>(graph.nodes.size()));
  return kExitSuccess;
}
