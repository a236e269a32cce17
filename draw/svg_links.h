// The links of a graph picture, drawn under the node circles: two-way links
// as plain lines, one-way links as arrows whose tip touches the circle they
// point at, and the links a conversion thinned out as dashed lines.
#pragma once

#include <vector>

#include "draw/graph_svg.h"
#include "graph/node.h"
#include "draw/svg_text.h"
#include "draw/svg_view.h"

// Links that leave the array, point at their own node, or touch a node that
// is not drawn are left out. REQUIRES: one shape per node.
void writeSvgLinks(SvgText& out, const std::vector<Node>& nodes,
                   const std::vector<SvgNodeShape>& shapes);

// Removed links with an end outside the array or not drawn are left out.
// REQUIRES: one shape per node.
void writeRemovedLinks(SvgText& out, const std::vector<RemovedLink>& links,
                       const std::vector<SvgNodeShape>& shapes);
