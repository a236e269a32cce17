// Pictures of generated maps as rsvg-convert draws them: at 2048 nodes the
// links inside a room show over the node discs, and a map of two storeys
// draws each storey in its own panel. Skips without rsvg-convert or python3.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "draw/graph_svg.h"
#include "examples/generate/map_builder.h"
#include "examples/generate/stacked_plan.h"
#include "tests/support/process.h"
#include "tests/support/svg_pixels.h"
#include "tests/support/temp_dir.h"

namespace {

// The colour of the two-way links.
const char kLink[] = "2f3740";
// Pixels are cut out around a disc at this zoom, so that a 1.2 px line is
// many pixels wide.
constexpr int kZoom = 8;
constexpr int kCutSide = 200;

std::string writeSvg(const std::filesystem::path& path, const std::vector<Node>& nodes) {
  std::string text;
  EXPECT_TRUE(writeGraphSvg(nodes, nullptr, [&text](const char* data, size_t size) {
    text.append(data, size);
    return true;
  }));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  if (file != nullptr) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  return text;
}

bool linked(const Node& from, int to) {
  for (const Link& link : from.links) {
    if (link.index == to) return true;
  }
  return false;
}

// A room node with its right-hand neighbour at the same height and row,
// linked both ways: the line between them runs level out of the disc.
int roomNodeWithLinkToTheRight(const std::vector<Node>& nodes) {
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    const Node& a = nodes[i];
    const Node& b = nodes[i + 1];
    if (a.flags != 0 || a.origin.y != b.origin.y || a.origin.z != b.origin.z) continue;
    if (b.origin.x > a.origin.x && linked(a, static_cast<int>(i + 1)) &&
        linked(b, static_cast<int>(i))) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

TEST(MapPicture, LinksInsideARoomShowOverTheirNodesAt2048Nodes) {
  if (!pixelToolsInstalled()) GTEST_SKIP() << "rsvg-convert or python3 is not installed";
  TempDir dir;
  const std::vector<Node> nodes = mapgen::generateMap(kMaxNodes, 3);
  const int node = roomNodeWithLinkToTheRight(nodes);
  ASSERT_GE(node, 0);
  const std::string svg = writeSvg(dir / "map.svg", nodes);
  EXPECT_LT(svg.size(), 400u * 1000u);
  const DiscOnPage disc = discOnPage(svg, node);
  ASSERT_TRUE(disc.found);
  // The disc's centre lands in the middle of the cut-out.
  const int half = kCutSide / 2;
  ProcessResult render = renderSvg(
      dir / "map.svg", dir / "cut.png",
      {"-z", std::to_string(kZoom), "--page-width=" + std::to_string(kCutSide) + "px",
       "--page-height=" + std::to_string(kCutSide) + "px",
       "--left=" + std::to_string(half - static_cast<int>(disc.x) * kZoom) + "px",
       "--top=" + std::to_string(half - static_cast<int>(disc.y) * kZoom) + "px"});
  ASSERT_EQ(render.exitCode, 0) << render.err;
  const int r = static_cast<int>(disc.radius) * kZoom;
  // Half way to the rim along the link; and as far out between the link and
  // the diagonal ones, where only the disc is.
  const std::vector<std::string> colours =
      pngColours(dir / "cut.png", {{half + r / 2, half}, {half + r * 6 / 10, half + r / 4}});
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0], kLink) << "the link over node " << node << "'s disc";
  EXPECT_NE(colours[1], kLink);
  EXPECT_NE(colours[1], "ffffff") << "the disc itself";
}

// The stacked sample map: the storeys overlap in plan, so the picture has a
// panel for each, and node 0 of the lower storey is drawn in the first.
TEST(MapPicture, StackedMapHasAPanelPerStorey) {
  TempDir dir;
  const std::vector<Node> nodes = mapgen::generateStackedMap(240, 5);
  const std::string svg = writeSvg(dir / "stacked.svg", nodes);
  EXPECT_NE(svg.find("<g id=\"panel1\""), std::string::npos);
  EXPECT_NE(svg.find("<g id=\"panel2\""), std::string::npos);
  EXPECT_EQ(svg.find("<g id=\"panel3\""), std::string::npos);
  EXPECT_LT(svg.find("<g id=\"panel1\""), svg.find("<title>#0 x "));
  EXPECT_LT(svg.find("<title>#0 x "), svg.find("<g id=\"panel2\""));
}

}  // namespace
