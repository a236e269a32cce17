// The legend at the top of a graph picture, under its title: every colour
// and mark the picture uses, the heights its shades stand for, and a scale
// bar.
#pragma once

#include "draw/svg_text.h"
#include "draw/svg_view.h"

struct SvgLegendSize {
  static constexpr double kRowHeight = 22.0;
  static constexpr double kCellWidth = 150.0;
  // The rows of a legend with or without a conversion's changes.
  static int rows(bool withChanges) { return withChanges ? 4 : 3; }
};

// Writes the legend with its first row centred `top` pixels down the page
// and its cells from `left`; the marks of a conversion's changes only when
// the picture shows them.
void writeSvgLegend(SvgText& out, const SvgView& view, double left, double top, bool withChanges);
