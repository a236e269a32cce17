// The title block at the top of a graph picture: which file it shows, who
// made the map, and how big the graph is.
#pragma once

#include <cstddef>
#include <string>

#include "draw/svg_text.h"
#include "draw/svg_view.h"

// What the picture says about where its graph came from; either may be
// empty. Both are written as given, made safe for XML.
struct SvgCaption {
  std::string fileName;
  std::string author;
};

struct SvgTitleBlockSize {
  // From the top of the block to the middle of the legend's first row.
  static constexpr double kHeight = 58.0;
};

// Two lines from `top`: the file name, then the author, the node and floor
// counts and the extent of the map in the world's units.
void writeSvgTitleBlock(SvgText& out, const SvgCaption& caption, size_t nodeCount,
                        size_t floorCount, const SvgView& view, double left, double top);
