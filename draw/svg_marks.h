// The marks drawn over the nodes and links of a graph picture: camp spots
// with their view directions, and what a repair changed (links it cleared,
// nodes it deleted). The legend draws its samples with the same shapes.
#pragma once

#include <vector>

#include "draw/svg_layer.h"
#include "draw/svg_text.h"
#include "draw/svg_view.h"
#include "graph/node.h"
#include "repair/graph_changes.h"

// A ring around each camp spot that `layer` holds and a tick for each of its
// two view directions. REQUIRES: one shape per node.
void writeCampMarks(SvgText& out, const std::vector<Node>& nodes,
                    const std::vector<SvgNodeShape>& shapes, const SvgLayer& layer);

// A cut-off stub on the node of each cleared link that `layer` holds, with a
// hover text naming what the link held. REQUIRES: one shape per node.
void writeRepairedLinks(SvgText& out, const std::vector<RepairedLink>& links,
                        const std::vector<SvgNodeShape>& shapes, const SvgLayer& layer);

// A cross where each of `deleted` stood (those with a finite position), its
// hover text giving the node's number as read.
void writeDeletedNodes(SvgText& out, const std::vector<const DeletedNode*>& deleted,
                       const SvgView& view);

// The path data of a deleted node's cross centred on `centre`.
void writeCrossPath(SvgText& out, const SvgPoint& centre);
// The path data of a cleared link's stub: from `from` along `angle`
// (radians, counted as on the picture) for its length, ending in a bar.
void writeStubPath(SvgText& out, const SvgPoint& from, double angle);
