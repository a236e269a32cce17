/*
 * Writes the legend as one SVG group on a grid of 150-px cells and 22-px rows. The rows hold node
 * kinds, then lines and marks with a scale bar, then one swatch per height shade, and for a
 * conversion a fourth row of its changes. Each item is a sample near the cell's left edge and a
 * label 32 px in, both centred on the row's y. With the legend's left at 20, cell 1's label starts
 * at 202.
 */
#include "draw/svg_legend.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "draw/svg_marks.h"

namespace {

// Where a label starts in its cell, right of its sample.
constexpr double kLabelOffset = 32.0;
constexpr double kLineSample = 24.0;
constexpr double kSwatchRadius = 5.0;
// The scale bar is at most this long. scaleBarUnits picks its length in units: at 16 px a unit the
// test's bar is 5 units, 80 px.
constexpr double kScaleBarMaxPixels = 100.0;
// A camp spot's sample: a small disc in its ring.
constexpr double kCampSampleRing = 6.0;

class Legend {
 public:
  Legend(SvgText& out, const SvgView& view, double left, double top)
      : out_(out), view_(view), left_(left), top_(top) {}

  void write(bool withChanges) {
    out_ << "<g>\n";
    nodeKinds();
    linesAndMarks();
    heights();
    if (withChanges) conversionChanges();
    out_ << "</g>\n";
  }

 private:
  void nodeKinds() {
    const char* const kinds[][2] = {{"n2", "plain"},     {"c2", "crouch"}, {"p2", "camp"},
                                    {"k2", "keep-pair"}, {"x", "cut off"}};
    for (int c = 0; c < 5; ++c) {
      // Discs sit 12 px into their cell. With left 20 and the first row at 66, the first disc is
      // at (32, 66) and its label at x 52.
      swatch(kinds[c][0], x(c) + 12, y(0), kSwatchRadius);
      label(c, 0, kinds[c][1]);
    }
  }

  void linesAndMarks() {
    out_ << "<path class=\"l\" ";
    sampleLine(0, 1);
    out_ << "/>\n";
    label(0, 1, "two-way link");
    out_ << "<g class=\"a\"><path ";
    sampleLine(1, 1);
    out_ << "/></g>\n";
    label(1, 1, "one-way link");
    swatch("e", x(2) + 12, y(1), kSwatchRadius);
    label(2, 1, "broken link");
    // The camp view sample shows a camp disc of the minimum radius inside a 6-px view ring, with a
    // 12-px tick leaving the ring's right edge. Its centre is only 8 px into the cell so that the
    // tick ends before the label.
    swatch("p2", x(3) + 8, y(1), SvgView::kMinRadius);
    out_ << "<circle class=\"v\"";
    geometry(x(3) + 8, y(1), kCampSampleRing);
    out_ << "/>\n<path class=\"t\" d=\"M";
    point(x(3) + 8 + kCampSampleRing, y(1));
    out_ << "h12\"/>\n";
    label(3, 1, "camp view");
    scaleBar(4, 1);
  }

  // One swatch per shade, labelled with the lowest height it stands for.
  void heights() {
    for (int level = 0; level < SvgView::kHeightLevels; ++level) {
      // The class is "n" plus one digit, which covers levels 0 to 9 only.
      const char cssClass[] = {'n', static_cast<char>('0' + level), '\0'};
      swatch(cssClass, x(level) + 12, y(2), kSwatchRadius);
      text(x(level) + kLabelOffset, y(2));
      out_ << (level == 0 ? "height " : "from ");
      // Each label gives the lowest height of its shade, and the last also gives the top height.
      // Heights 0 to 100 over four levels give "height 0", "from 25", "from 50" and "from 75 to
      // 100".
      out_.units(view_.levelLow(level));
      if (level + 1 == SvgView::kHeightLevels) {
        out_ << " to ";
        out_.units(view_.highZ());
      }
      out_ << "</text>\n";
    }
  }

  void conversionChanges() {
    out_ << "<path class=\"r\" ";
    sampleLine(0, 3);
    out_ << "/>\n";
    label(0, 3, "thinned link");
    out_ << "<path class=\"d\" d=\"";
    writeCrossPath(out_, {x(1) + 12, y(3)});
    out_ << "\"/>\n";
    label(1, 3, "deleted node");
    out_ << "<path class=\"q\" d=\"";
    // Angle 0 draws the repaired-link stub pointing right from the cell's left edge, at (320, 132)
    // in the test picture.
    writeStubPath(out_, {x(2), y(3)}, 0.0);
    out_ << "\"/>\n";
    label(2, 3, "repaired link");
  }

  double x(int cell) const { return left_ + SvgLegendSize::kCellWidth * cell; }
  double y(int row) const { return top_ + SvgLegendSize::kRowHeight * row; }

  void point(double px, double py) {
    out_.tenths(px);
    out_ << ' ';
    out_.tenths(py);
  }

  void geometry(double cx, double cy, double r) {
    out_ << " cx=\"";
    out_.tenths(cx);
    out_ << "\" cy=\"";
    out_.tenths(cy);
    out_ << "\" r=\"";
    out_.tenths(r);
    out_ << '"';
  }

  void swatch(std::string_view cssClass, double cx, double cy, double r) {
    out_ << "<circle class=\"" << cssClass << '"';
    geometry(cx, cy, r);
    out_ << "/>\n";
  }

  // The path data of a short horizontal line at the start of a cell.
  void sampleLine(int cell, int row) {
    out_ << "d=\"M";
    point(x(cell), y(row));
    out_ << 'h';
    out_.tenths(kLineSample);
    out_ << '"';
  }

  void label(int cell, int row, std::string_view words) {
    text(x(cell) + kLabelOffset, y(row));
    out_ << words << "</text>\n";
  }

  // Opens a text whose middle height is at `ty`.
  void text(double tx, double ty) {
    out_ << "<text x=\"";
    out_.tenths(tx);
    out_ << "\" y=\"";
    // The +4 moves the baseline down so that the text's middle falls on the row's centre: a row at
    // 66 puts its labels at y 70.
    out_.tenths(ty + 4);
    out_ << "\">";
  }

  void scaleBar(int cell, int row) {
    const double units = scaleBarUnits(view_.scale(), kScaleBarMaxPixels);
    const double pixels = units * view_.scale();
    out_ << "<path class=\"s\" d=\"M";
    // The bar starts 4 px above the row, drops 4, runs its length and rises 4 again, forming an
    // open bracket with its base on the row's centre line.
    point(x(cell), y(row) - 4);
    out_ << "v4h";
    out_.tenths(pixels);
    out_ << "v-4\"/>\n";
    // The bar's label starts 8 px past its right end, so its place depends on the chosen length.
    text(x(cell) + pixels + 8, y(row));
    out_.units(units);
    out_ << " units</text>\n";
  }

  SvgText& out_;
  const SvgView& view_;
  const double left_;
  const double top_;
};

}  // namespace

// The Legend keeps references to `out` and `view` only for the length of this call.
void writeSvgLegend(SvgText& out, const SvgView& view, double left, double top, bool withChanges) {
  Legend(out, view, left, top).write(withChanges);
}
