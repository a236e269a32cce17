// A picture of a navigation graph as plain SVG text, for people who debug
// graphs by looking at them: nodes seen from above, coloured by their flags
// and shaded by their height, their links, the parts that are cut off, and
// optionally what a conversion changed. Floors that lie over each other are
// drawn side by side. The text is written front to back in one pass and is
// the same bytes on every platform.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "draw/svg_text.h"
#include "draw/svg_title_block.h"
#include "graph/node.h"
#include "repair/graph_changes.h"

// What a conversion changed in the graph, drawn over the picture of the
// graph it saved.
struct SvgOverlay {
  // Links thinned out, in the saved graph's indices.
  std::vector<RemovedLink> removedLinks;
  // Nodes the repair deleted, by their index before the deletion.
  std::vector<DeletedNode> deletedNodes;
  // Links the repair cleared, by the saved graph's index of their node.
  std::vector<RepairedLink> repairedLinks;
};

// Writes the picture of `nodes` to `sink`; `overlay` may be null. Nodes at a
// position that is not finite are left out, and so are the links and removed
// links that touch them or a node the array does not hold. False when the
// sink refused a piece; what it took before is not taken back.
bool writeGraphSvg(const std::vector<Node>& nodes, const SvgOverlay* overlay,
                   const SvgCaption& caption, const TextSink& sink);
bool writeGraphSvg(const std::vector<Node>& nodes, const SvgOverlay* overlay,
                   const TextSink& sink);

// The same, written to an open stream. False on a write error.
bool writeGraphSvg(const std::vector<Node>& nodes, const SvgOverlay* overlay,
                   const SvgCaption& caption, std::FILE* file);
bool writeGraphSvg(const std::vector<Node>& nodes, const SvgOverlay* overlay, std::FILE* file);
