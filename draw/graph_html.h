// The interactive viewer of a navigation graph: one HTML page that holds its
// own script, style and the graph's data, so that it opens from disk in any
// browser with no network. The page draws the graph from above or in 3D,
// shows and hides its floors, finds nodes and shows what a conversion
// changed. Its script and style are the files of draw/viewer/, built into
// the program.
#pragma once

#include <string>
#include <vector>

#include "draw/graph_svg.h"
#include "draw/svg_text.h"
#include "graph/node.h"

// What the page says of the graph besides its nodes. Either text may hold
// any bytes: the page shows ill-formed UTF-8 as U+FFFD.
struct GraphPageTitle {
  std::string fileName;
  std::string author;
};

// Writes the page of `nodes` to `sink`; `overlay` may be null (no changes to
// show). False when the sink refused a piece.
bool writeGraphHtml(const std::vector<Node>& nodes, const GraphPageTitle& title,
                    const SvgOverlay* overlay, const TextSink& sink);
