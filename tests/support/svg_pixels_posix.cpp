/*
 * Renders graph SVGs with rsvg-convert, reads pixel colours back through the png_pixels.py script,
 * and finds a node's disc by searching the SVG text. Both tools are looked up on PATH with
 * findProgram.
 */
#include "tests/support/svg_pixels.h"

#include <cstdlib>
#include <sstream>

namespace {

// The number after the first `key` at or after `from` in `text`.
double numberAfter(const std::string& text, const std::string& key, size_t from) {
  const size_t at = text.find(key, from);
  // A missing key reads as 0.0.
  if (at == std::string::npos) return 0.0;
  return std::strtod(text.c_str() + at + key.size(), nullptr);
}

}  // namespace

std::vector<std::string> pngColours(const std::filesystem::path& png,
                                    const std::vector<Pixel>& at) {
  // The script gets the PNG, then one x and y pair per pixel, and prints one colour line for each
  // pair.
  std::vector<std::string> args = {std::string(NODIX_SOURCE_DIR) + "/tests/support/png_pixels.py",
                                   png.string()};
  for (const Pixel& p : at) {
    args.push_back(std::to_string(p.x));
    args.push_back(std::to_string(p.y));
  }
  ProcessResult result = runProcess(findProgram("python3"), args, "", png.parent_path().string());
  std::vector<std::string> colours;
  // A failing script gives no colours at all, not a partial list.
  if (result.exitCode != 0) return colours;
  std::stringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) colours.push_back(line);
  return colours;
}

ProcessResult renderSvg(const std::filesystem::path& svg, const std::filesystem::path& png,
                        const std::vector<std::string>& options) {
  std::vector<std::string> args = options;
  args.insert(args.end(), {"-o", png.string(), svg.string()});
  return runProcess(findProgram("rsvg-convert"), args, "", svg.parent_path().string());
}

DiscOnPage discOnPage(const std::string& svg, int node) {
  DiscOnPage disc;
  // The disc is the nearest "<circle " before the node's title, and its panel offset is the
  // nearest translate before that title.
  const size_t title = svg.find("<title>#" + std::to_string(node) + " x ");
  if (title == std::string::npos) return disc;
  const size_t circle = svg.rfind("<circle ", title);
  const size_t panel = svg.rfind("transform=\"translate(", title);
  if (circle == std::string::npos || panel == std::string::npos) return disc;
  const size_t offsets = panel + std::string("transform=\"translate(").size();
  char* end = nullptr;
  // The second offset is read from where the first one ended. For example, translate(100 50) with
  // cx="20" and cy="30" gives a centre at 120, 80.
  const double panelX = std::strtod(svg.c_str() + offsets, &end);
  const double panelY = std::strtod(end, nullptr);
  disc.found = true;
  disc.x = panelX + numberAfter(svg, "cx=\"", circle);
  disc.y = panelY + numberAfter(svg, "cy=\"", circle);
  disc.radius = numberAfter(svg, "r=\"", circle);
  return disc;
}

bool pixelToolsInstalled() {
  return !findProgram("python3").empty() && !findProgram("rsvg-convert").empty();
}
