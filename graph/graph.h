// A navigation graph in memory: what the loaders fill, the check and the
// repairs change and the savers write. Plain data, passed to whoever works on
// it; every piece of work owns its own graph.
#pragma once

#include <string>
#include <vector>

#include "graph/graph_header.h"
#include "graph/node.h"

struct Graph {
  std::vector<Node> nodes;
  // The header of the graph file last loaded into this graph.
  GraphHeader header;
  // The author from the file last loaded: a PWF header's field, or the text
  // that leads a graph file's extension header.
  std::string author;
};
