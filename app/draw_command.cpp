// The picture command: an SVG picture beside a graph file, for people who
// debug a graph by looking at it. Any graph that loads is drawn, consistent
// or not, since the broken parts are what the picture is for.
#include <string>

#include "app/nodix.h"
#include "convert/file_names.h"
#include "core/logger.h"
#include "draw/graph_svg_file.h"
#include "graph/graph_file.h"

int Nodix::drawGraph(const std::string& file) {
  ErrorKeeper log(Logger::instance());
  nodes.clear();
  const std::string picture = pictureNameForGraph(file);
  if (!loadGraphFile(*this, ".", file.c_str(), "Graph", log) ||
      !saveGraphSvg(".", picture.c_str(), nodes, nullptr, log).ok()) {
    printEssential("ERROR: unable to draw %s: %s", file.c_str(),
                   log.lastErrorOr("unknown failure").c_str());
    return kExitFailure;
  }
  print("%s: picture saved as %s (%d nodes).", file.c_str(), picture.c_str(),
        static_cast<int>(nodes.size()));
  return kExitSuccess;
}
