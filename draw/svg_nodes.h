// The node discs of a graph picture: filled by the node's kind and height,
// ringed when a link of the node leads nowhere, and each with a hover text
// that gives the whole record a person debugging the graph asks for.
#pragma once

#include <vector>

#include "draw/svg_layer.h"
#include "draw/svg_text.h"
#include "draw/svg_view.h"
#include "graph/node.h"

struct SvgNodeLook {
  const std::vector<Node>& nodes;
  const std::vector<SvgNodeShape>& shapes;
  const std::vector<bool>& cutOff;
  const SvgView& view;
};

// The discs of the nodes that `layer` holds. REQUIRES: one shape and one
// cut-off mark per node.
void writeSvgNodes(SvgText& out, const SvgNodeLook& look, const SvgLayer& layer);

// Writes a circle's cx, cy and r attributes.
void writeCircleGeometry(SvgText& out, const SvgPoint& centre, double radius);
