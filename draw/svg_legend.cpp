#include "draw/svg_legend.h"

#include <charconv>
#include <string_view>

namespace {

constexpr double kCellWidth = 150.0;
constexpr double kRowHeight = 22.0;
constexpr double kFirstRow = 12.0;
// Where a label starts in its cell, right of its sample.
constexpr double kLabelOffset = 32.0;
constexpr double kLineSample = 24.0;
constexpr double kSwatchRadius = 5.0;
constexpr double kScaleBarMaxPixels = 120.0;
constexpr double kCrossHalf = 5.0;

class Legend {
 public:
  Legend(SvgText& out, const SvgView& view) : out_(out), view_(view) {}

  void write(bool withChanges) {
    out_ << "<g>\n";
    nodeKinds();
    linesAndMarks();
    scaleBar();
    if (withChanges) conversionChanges();
    out_ << "</g>\n";
  }

 private:
  void nodeKinds() {
    const char* const kinds[][2] = {{"n2", "plain"},     {"c2", "crouch"}, {"p2", "camp"},
                                    {"k2", "keep-pair"}, {"x", "cut off"}};
    for (int c = 0; c < 5; ++c) {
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
    swatch("p2", x(3) + 8, y(1), SvgView::kMinRadius);
    out_ << "<path class=\"t\" d=\"M";
    point(x(3) + 11, y(1));
    out_ << "h8\"/>\n";
    label(3, 1, "camp view");
    for (int level = 0; level < SvgView::kHeightLevels; ++level) {
      const char cssClass[] = {'n', static_cast<char>('0' + level), '\0'};
      swatch(cssClass, x(4) + 6 + 12 * level, y(1), kSwatchRadius);
    }
    text(x(4) + 56, y(1), "low to high", "");
  }

  void conversionChanges() {
    out_ << "<path class=\"r\" ";
    sampleLine(2, 2);
    out_ << "/>\n";
    label(2, 2, "removed by thinning");
    // The scale bar's label may reach into the second cell, and this one's
    // into the fourth.
    out_ << "<path class=\"d\" d=\"";
    writeCrossPath(out_, {x(4) + 12, y(2)});
    out_ << "\"/>\n";
    label(4, 2, "deleted by repair");
  }

  double x(int cell) const { return SvgView::kMargin + kCellWidth * cell; }
  double y(int row) const { return view_.legendTop() + kFirstRow + kRowHeight * row; }

  void point(double px, double py) {
    out_.tenths(px);
    out_ << ' ';
    out_.tenths(py);
  }

  void swatch(std::string_view cssClass, double cx, double cy, double r) {
    out_ << "<circle class=\"" << cssClass << "\" cx=\"";
    out_.tenths(cx);
    out_ << "\" cy=\"";
    out_.tenths(cy);
    out_ << "\" r=\"";
    out_.tenths(r);
    out_ << "\"/>\n";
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
    text(x(cell) + kLabelOffset, y(row), words, "");
  }

  // A text whose middle height is at `ty`.
  void text(double tx, double ty, std::string_view words, std::string_view suffix) {
    out_ << "<text x=\"";
    out_.tenths(tx);
    out_ << "\" y=\"";
    out_.tenths(ty + 4);
    out_ << "\">" << words << suffix << "</text>\n";
  }

  void scaleBar() {
    const double units = scaleBarUnits(view_.scale(), kScaleBarMaxPixels);
    const double pixels = units * view_.scale();
    out_ << "<path class=\"s\" d=\"M";
    point(x(0), y(2) - 4);
    out_ << "v4h";
    out_.tenths(pixels);
    out_ << "v-4\"/>\n";
    char digits[32];
    auto result = std::to_chars(digits, digits + sizeof(digits), units);
    text(x(0) + pixels + 8, y(2), std::string_view(digits, static_cast<size_t>(result.ptr - digits)),
          " units");
  }

  SvgText& out_;
  const SvgView& view_;
};

}  // namespace

void writeSvgLegend(SvgText& out, const SvgView& view, bool withChanges) {
  Legend(out, view).write(withChanges);
}

void writeCrossPath(SvgText& out, const SvgPoint& centre) {
  out << 'M';
  out.tenths(centre.x - kCrossHalf);
  out << ' ';
  out.tenths(centre.y - kCrossHalf);
  // Two strokes of twice kCrossHalf.
  out << "l10 10m0 -10l-10 10";
}
