// The picture command: an SVG picture beside a graph file, for people who
// debug a graph by looking at it. Any graph that loads is drawn, consistent
// or not, since the broken parts are what the picture is for.
#include <string>

#include "app/nodix.h"
#include "convert/conversion_picture.h"
#include "convert/file_names.h"
#include "core/local_path.h"
#include "core/logger.h"
#include "core/platform.h"
#include "graph/graph_file.h"

int Nodix::drawGraph(const std::string& file) {
  nodes.clear();
  const std::string picture = pictureNameForGraph(file);
  Status drawn = loadGraphFile(*this, ".", file.c_str(), "Graph", Logger::instance());
  if (drawn.systemError() != 0) {
    // The console repeats the log's line for a file that did not open.
    drawn = Status::failure(joinPath(".", file) + ": " +
                            platform::describeError(drawn.systemError()) + ".");
  }
  if (drawn.ok()) {
    drawn = savePicture(".", picture, nodes, nullptr, Logger::instance());
  }
  if (!drawn.ok()) {
    printEssential("ERROR: unable to draw %s: %s", file.c_str(), drawn.what().c_str());
    return kExitFailure;
  }
  print("%s: picture saved as %s (%d nodes).", file.c_str(), picture.c_str(),
        static_cast<int>(nodes.size()));
  return kExitSuccess;
}
