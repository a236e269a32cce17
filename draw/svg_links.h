// The links of a graph picture, drawn over the node discs: two-way links as
// plain lines, one-way links as arrows whose tip touches the disc they point
// at, and the links a conversion thinned out as dashed lines.
#pragma once

#include <vector>

#include "draw/svg_layer.h"
#include "draw/svg_text.h"
#include "draw/svg_view.h"
#include "graph/node.h"
#include "repair/graph_changes.h"

// The links that `layer` owns. Links that leave the array, point at their
// own node, or touch a node that is not drawn are left out. REQUIRES: one
// shape per node.
void writeSvgLinks(SvgText& out, const std::vector<Node>& nodes,
                   const std::vector<SvgNodeShape>& shapes, const SvgLayer& layer);

// The removed links that `layer` owns; those with an end outside the array
// or not drawn are left out. REQUIRES: one shape per node.
void writeRemovedLinks(SvgText& out, const std::vector<RemovedLink>& links,
                       const std::vector<SvgNodeShape>& shapes, const SvgLayer& layer);
