// The picture command: an SVG picture beside a graph file, for people who
// debug a graph by looking at it. Any graph that loads is drawn, consistent
// or not, since the broken parts are what the picture is for.
#include <string>

#include "app/commands.h"
#include "convert/file_names.h"
#include "core/logger.h"
#include "draw/graph_svg_file.h"
#include "graph/graph_file.h"

int drawGraph(Console& console, const std::string& file) {
  ErrorKeeper log(Logger::instance());
  Graph graph;
  const std::string picture = pictureNameForGraph(file);
  if (!loadGraphFile(graph, ".", file.c_str(), "Graph", log) ||
      !saveGraphSvg(".", picture.c_str(), graph.nodes, nullptr, log).ok()) {
    console.printEssential("ERROR: unable to draw %s: %s", file.c_str(),
                   log.lastErrorOr("unknown failure").c_str());
    return kExitFailure;
  }
  console.print("%s: picture saved as %s (%d nodes).", file.c_str(), picture.c_str(),
                static_cast<int>(graph.nodes.size()));
  return kExitSuccess;
}
