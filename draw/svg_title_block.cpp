/*
 * Writes the picture's title block as two SVG <text> lines at the same x, with baselines 18 and 38
 * below `top`. The first, of class "h", holds the escaped file name, or a fixed label when the
 * name is empty. The second holds the author, the node and floor counts and the map's extent in
 * world units.
 */
#include "draw/svg_title_block.h"

#include <cstdint>

namespace {

constexpr double kNameBaseline = 18.0;
constexpr double kFactsBaseline = 38.0;

void openText(SvgText& out, const char* cssClass, double x, double y) {
  out << "<text";
  if (cssClass != nullptr) out << " class=\"" << cssClass << '"';
  out << " x=\"";
  out.tenths(x);
  out << "\" y=\"";
  out.tenths(y);
  out << "\">";
}

}  // namespace

void writeSvgTitleBlock(SvgText& out, const SvgCaption& caption, size_t nodeCount,
                        size_t floorCount, const SvgView& view, double left, double top) {
  openText(out, "h", left, top + kNameBaseline);
  if (caption.fileName.empty()) {
    out << "navigation graph";
  } else {
    out.escaped(caption.fileName);
  }
  out << "</text>\n";
  openText(out, nullptr, left, top + kFactsBaseline);
  if (!caption.author.empty()) {
    out << "by ";
    out.escaped(caption.author);
    out << "; ";
  }
  out << static_cast<int64_t>(nodeCount) << (nodeCount == 1 ? " node" : " nodes");
  if (floorCount > 1) out << " on " << static_cast<int64_t>(floorCount) << " floors";
  // Without any included position the view has no extent, so the line ends after the counts.
  if (!view.empty()) {
    out << "; ";
    out.units(view.spanX());
    out << " x ";
    out.units(view.spanY());
    out << " units, heights ";
    out.units(view.lowZ());
    out << " to ";
    out.units(view.highZ());
  }
  out << "</text>\n";
}
