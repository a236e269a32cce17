// Graph pictures as real tools see them: xmllint reads them as XML,
// rsvg-convert and headless Chromium draw them, and the drawn pixels show the
// nodes, links, arrowheads, legend marks and floor panels where the geometry
// puts them. A test whose tool is not installed skips; CI installs them all.
#include <gtest/gtest.h>

// The tools run as POSIX child processes.
#ifndef _WIN32

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "draw/graph_svg.h"
#include "tests/support/graph_generator.h"
#include "tests/support/process.h"
#include "tests/support/svg_pixels.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

std::string saveSvg(const std::filesystem::path& path, const std::vector<Node>& nodes,
                    const SvgOverlay* overlay = nullptr, const SvgCaption& caption = {}) {
  std::string text;
  EXPECT_TRUE(writeGraphSvg(nodes, overlay, caption, [&text](const char* data, size_t size) {
    text.append(data, size);
    return true;
  }));
  std::FILE* file = std::fopen(path.c_str(), "wb");
  EXPECT_NE(file, nullptr);
  if (file != nullptr) {
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), file), text.size());
    EXPECT_EQ(std::fclose(file), 0);
  }
  return text;
}

// Three flat nodes of radius 20: a plain one at (20, 20), a crouching one at
// (380, 20) and a camp spot at (200, 200). The map spans 0 ... 400 by
// 0 ... 220 units with the radii, so a unit is 4 px. The map panel starts
// 152 px down the page (title block and a legend of three rows) and 20 px
// in; after the flip of y the centres land on (100, 952), (1540, 952) and
// (820, 232), discs of 40 px (half the radius). 0 and 1 are linked both
// ways; 1 -> 2 and 2 -> 0 are one-way.
std::vector<Node> triangle() {
  std::vector<Node> nodes = bench::unlinkedNodes(3);
  nodes[0].origin = {20.0f, 20.0f, 0.0f};
  nodes[1].origin = {380.0f, 20.0f, 0.0f};
  nodes[1].flags = NodeFlag::Crouch;
  nodes[2].origin = {200.0f, 200.0f, 0.0f};
  nodes[2].flags = NodeFlag::Camp;
  for (Node& node : nodes) node.radius = 20.0f;
  nodes[0].links[0].index = 1;
  nodes[1].links[0].index = 0;
  nodes[1].links[1].index = 2;
  nodes[2].links[0].index = 0;
  return nodes;
}

// The middle shades of plain, crouching and camp nodes on a flat map, the
// lowest and highest plain shades, and the colours of lines and marks.
const char kPlain[] = "b0cbe6";
const char kCrouch[] = "a8d8aa";
const char kCamp[] = "c6aee0";
const char kLowest[] = "5d83ab";
const char kHighest[] = "d8e6f4";
const char kArrow[] = "1f5fbf";
const char kThinned[] = "f08c00";
const char kDeleted[] = "111111";
const char kRepaired[] = "0c8599";
const char kWhite[] = "ffffff";

// Points inside the three discs, off the lines that start in their centres.
const Pixel kInsideDiscs[] = {{80, 972}, {1560, 972}, {820, 212}};

// The arrow 1 -> 2 runs diagonally from (1540, 952) to the rim of node 2,
// 40 px from (820, 232), rounded to the pixel (848, 260). Its head is 9 px
// long and 9 px wide: 7 px back from the tip and 2 px aside lies inside the
// head, clear of the 1.2 px shaft; the same offset further back lies beside
// the shaft.
Pixel besideArrow(double backFromTip) {
  const double tipX = 848.0, tipY = 260.0;
  const double h = std::sqrt(0.5);
  return {static_cast<int>(std::floor(tipX + backFromTip * h + 2.0 * h)),
          static_cast<int>(std::floor(tipY + backFromTip * h - 2.0 * h))};
}

class SvgRenderTest : public ::testing::Test {
 protected:
  // The first of the tools that is not installed, or "" when all are. A skip
  // must come from the test itself: GTEST_SKIP in a helper ends only the
  // helper, and the test would go on without its tools.
  static std::string missingTool(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (findProgram(name).empty()) return name;
    }
    return "";
  }

  std::vector<std::string> renderedColours(const std::string& name,
                                           const std::vector<Pixel>& at) {
    ProcessResult render = renderSvg(dir_ / (name + ".svg"), dir_ / (name + ".png"));
    EXPECT_EQ(render.exitCode, 0) << render.err;
    return pngColours(dir_ / (name + ".png"), at);
  }

  TempDir dir_;
};

struct HostileCase {
  const char* name;
  std::vector<Node> nodes;
  bool withChanges;
  SvgCaption caption;
};

std::vector<Node> nodesAt(const std::vector<Vec3>& positions) {
  std::vector<Node> nodes = bench::unlinkedNodes(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    nodes[i].origin = positions[i];
    nodes[i].links[0].index = static_cast<int16_t>((i + 1) % positions.size());
  }
  return nodes;
}

// Damaged graphs and names of unknown origin still make well-formed XML.
TEST_F(SvgRenderTest, XmllintReadsEveryPictureOfHostileGraphs) {
  if (const std::string missing = missingTool({"xmllint"}); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed";
  }
  std::vector<Node> damaged = bench::unlinkedNodes(4);
  damaged[1].origin = {kNaN, 0.0f, 0.0f};
  damaged[2].origin = {3e38f, -3e38f, 1e30f};
  damaged[2].radius = -1.0f;
  damaged[2].flags = -1;
  damaged[3].links[0].index = 3;
  damaged[3].links[1].index = 1000;
  damaged[0].links[0].index = 1;
  const HostileCase cases[] = {
      {"triangle", triangle(), true, {"a.graph", "Orvo"}},
      {"damaged", damaged, true, {}},
      {"not-a-number", nodesAt({{kNaN, 0, 0}, {0, kNaN, 0}, {0, 0, kNaN}, {1, 1, 1}}), true, {}},
      {"infinite", nodesAt({{kInf, 0, 0}, {0, -kInf, 0}, {0, 0, kInf}, {5, 5, 5}}), true, {}},
      {"huge", nodesAt({{3e38f, 3e38f, 3e38f}, {-3e38f, -3e38f, -3e38f}, {0, 0, 0}, {3e38f, 0, 0},
                        {-3e38f, 0, 0}, {0, 3e38f, 0}}),
       true, {}},
      {"one point", nodesAt(std::vector<Vec3>(12, Vec3{7.0f, 7.0f, 7.0f})), true, {}},
      {"nothing finite", nodesAt({{kNaN, kNaN, kNaN}, {kInf, kInf, kInf}}), true, {}},
      {"full", bench::generateGraph(kMaxNodes), false, {}},
      {"empty", {}, true, {}},
      {"hostile names", triangle(), false,
       {"<x>&amp;\x01\x1f\xff\xfe.graph", std::string("\xef\xbf\xbe]]>\"'\0\x80", 11)}},
  };
  SvgOverlay overlay;
  overlay.removedLinks = {{0, 2}, {2, 3}, {7, 0}, {-1, 5}};
  overlay.deletedNodes = {{4, {1.0f, 2.0f, 3.0f}, 9}, {0, {kNaN, 0.0f, 0.0f}, 2},
                          {1, {3e38f, 3e38f, 3e38f}, 3}};
  overlay.repairedLinks = {{0, 900, false}, {1, 1, true}, {77, 3, false}, {-4, 0, false}};
  int index = 0;
  for (const HostileCase& c : cases) {
    const std::string name = "picture" + std::to_string(index++) + ".svg";
    saveSvg(dir_ / name, c.nodes, c.withChanges ? &overlay : nullptr, c.caption);
    ProcessResult result = runProcess(findProgram("xmllint"), {"--noout", name}, "", dir_.str());
    EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
    EXPECT_EQ(result.err, "") << c.name;
  }
}

TEST_F(SvgRenderTest, RsvgDrawsNodeColoursAndTheArrowhead) {
  if (!pixelToolsInstalled()) GTEST_SKIP() << "rsvg-convert or python3 is not installed";
  saveSvg(dir_ / "triangle.svg", triangle());
  const std::vector<std::string> colours =
      renderedColours("triangle", {kInsideDiscs[0], kInsideDiscs[1], kInsideDiscs[2],
                                   besideArrow(7.0), besideArrow(400.0)});
  ASSERT_EQ(colours.size(), 5u);
  EXPECT_EQ(colours[0], kPlain) << "node 0";
  EXPECT_EQ(colours[1], kCrouch) << "node 1";
  EXPECT_EQ(colours[2], kCamp) << "node 2";
  EXPECT_EQ(colours[3], kArrow) << "inside the arrowhead";
  EXPECT_EQ(colours[4], kWhite) << "as far aside along the shaft: the head is only at the tip";
}

// The legend's fourth row, 132 px down, shows a conversion's changes: a
// dashed line, a cross and a stub, each in a colour of its own.
TEST_F(SvgRenderTest, LegendGivesThinnedDeletedAndRepairedTheirOwnColours) {
  if (!pixelToolsInstalled()) GTEST_SKIP() << "rsvg-convert or python3 is not installed";
  SvgOverlay overlay;
  overlay.removedLinks = {{0, 2}};
  saveSvg(dir_ / "legend.svg", triangle(), &overlay);
  // The thinned line's first dash, the middle of the cross, the stub.
  const std::vector<std::string> colours =
      renderedColours("legend", {{22, 131}, {182, 132}, {326, 131}});
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0], kThinned);
  EXPECT_EQ(colours[1], kDeleted);
  EXPECT_EQ(colours[2], kRepaired);
}

// Two square floors of four nodes, 300 units apart in height and one over
// the other in plan, linked by a staircase: one panel each, side by side.
TEST_F(SvgRenderTest, FloorsOverEachOtherAreDrawnInPanelsSideBySide) {
  if (!pixelToolsInstalled()) GTEST_SKIP() << "rsvg-convert or python3 is not installed";
  std::vector<Node> nodes = bench::unlinkedNodes(8);
  const float corners[][2] = {{0, 0}, {400, 0}, {400, 400}, {0, 400}};
  for (int i = 0; i < 8; ++i) {
    nodes[i].origin = {corners[i % 4][0], corners[i % 4][1], i < 4 ? 0.0f : 300.0f};
    nodes[i].radius = 40.0f;
    const int first = i < 4 ? 0 : 4;
    nodes[i].links[0].index = static_cast<int16_t>(first + (i + 1) % 4);
    nodes[i].links[1].index = static_cast<int16_t>(first + (i + 3) % 4);
  }
  nodes[2].links[2].index = 6;
  nodes[6].links[2].index = 2;
  const std::string svg = saveSvg(dir_ / "stacked.svg", nodes);
  EXPECT_NE(svg.find("<g id=\"panel2\""), std::string::npos);
  const DiscOnPage lower = discOnPage(svg, 0);
  const DiscOnPage upper = discOnPage(svg, 4);
  ASSERT_TRUE(lower.found && upper.found);
  EXPECT_GT(upper.x, lower.x + 400.0) << "the upper floor's panel is beside the lower one's";
  EXPECT_EQ(upper.y, lower.y);
  // Down and left of node 0 and node 4 lies only their disc.
  const double aside = lower.radius / 2;
  const std::vector<std::string> colours = renderedColours(
      "stacked", {{static_cast<int>(lower.x - aside), static_cast<int>(lower.y + aside)},
                  {static_cast<int>(upper.x - aside), static_cast<int>(upper.y + aside)}});
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0], kLowest) << "the lower floor, not hidden under the upper one";
  EXPECT_EQ(colours[1], kHighest) << "the upper floor";
}

// Chromium fits the picture to its window: the page of 1640 x 1052 px is
// scaled by 1700 / 1640 and centred in the 1100 px of height.
TEST_F(SvgRenderTest, ChromiumFitsThePictureToItsWindow) {
  if (const std::string missing = missingTool({"chromium", "python3"}); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed";
  }
  saveSvg(dir_ / "triangle.svg", triangle());
  const std::string profile = (dir_ / "profile").string();
  const std::string shot = (dir_ / "shot.png").string();
  ProcessResult render = runProcess(
      findProgram("chromium"),
      {"--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
       "--disable-background-networking", "--disable-component-update", "--disable-sync",
       "--user-data-dir=" + profile, "--screenshot=" + shot, "--window-size=1700,1100",
       "file://" + (dir_ / "triangle.svg").string()},
      "", dir_.str());
  ASSERT_EQ(render.exitCode, 0) << render.err;
  const double scale = std::min(1700.0 / 1640.0, 1100.0 / 1052.0);
  const double top = (1100.0 - 1052.0 * scale) / 2;
  auto onScreen = [&](const Pixel& p) {
    return Pixel{static_cast<int>(std::floor(p.x * scale)),
                 static_cast<int>(std::floor(top + p.y * scale))};
  };
  const std::vector<std::string> colours =
      pngColours(shot, {onScreen(kInsideDiscs[1]), onScreen(kInsideDiscs[2])});
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0], kCrouch) << "node 1";
  EXPECT_EQ(colours[1], kCamp) << "node 2";
}

}  // namespace

#endif  // _WIN32
