// Graph pictures as real tools see them: xmllint reads them as XML,
// rsvg-convert and headless Chromium draw them, and the drawn pixels show the
// nodes and arrowheads where the geometry puts them. A test whose tool is
// not installed skips; CI installs them all.
#include <gtest/gtest.h>

// The tools run as POSIX child processes.
#ifndef _WIN32

#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "draw/graph_svg.h"
#include "tests/support/graph_generator.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

void saveSvg(const std::filesystem::path& path, const std::vector<Node>& nodes,
             const SvgOverlay* overlay = nullptr) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(writeGraphSvg(nodes, overlay, file));
  ASSERT_EQ(std::fclose(file), 0);
}

// Three flat nodes of radius 20: a plain one at (20, 20), a crouching one at
// (380, 20) and a camp spot at (200, 200). The map spans 0 ... 400 by
// 0 ... 220 units with the radii, so a unit is 4 px and, after the 20 px
// margin and the flip of y, the centres land on (100, 820), (1540, 820) and
// (820, 100), circles of 80 px. 0 and 1 are linked both ways; 1 -> 2 and
// 2 -> 0 are one-way.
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

struct Pixel {
  int x;
  int y;
};

// The middle shades of plain, crouching and camp nodes on a flat map, and
// the colour of one-way links.
const char kPlain[] = "6a9bcc";
const char kCrouch[] = "6fbf73";
const char kCamp[] = "ad86d6";
const char kArrow[] = "1f5fbf";
const char kWhite[] = "ffffff";

// The arrow 1 -> 2 runs diagonally from (1540, 820) to the rim of node 2,
// 80 px from (820, 100), rounded to the pixel (877, 157). Its head is 9 px
// long and 9 px wide: 7 px back from the tip and 2 px aside lies inside the
// head, clear of the 1.2 px shaft; the same offset further back lies beside
// the shaft.
Pixel besideArrow(double backFromTip) {
  const double tipX = 877.0, tipY = 157.0;
  const double h = std::sqrt(0.5);
  return {static_cast<int>(std::floor(tipX + backFromTip * h + 2.0 * h)),
          static_cast<int>(std::floor(tipY + backFromTip * h - 2.0 * h))};
}

class SvgRenderTest : public ::testing::Test {
 protected:
  // Colours of pixels of a PNG file, as "rrggbb".
  std::vector<std::string> pixels(const std::filesystem::path& png,
                                  const std::vector<Pixel>& at) {
    std::vector<std::string> args = {std::string(NODIX_SOURCE_DIR) +
                                         "/tests/support/png_pixels.py",
                                     png.string()};
    for (const Pixel& p : at) {
      args.push_back(std::to_string(p.x));
      args.push_back(std::to_string(p.y));
    }
    ProcessResult result = runProcess(findProgram("python3"), args, "", dir_.str());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> colours;
    std::stringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) colours.push_back(line);
    return colours;
  }

  // The first of the tools that is not installed, or "" when all are. A skip
  // must come from the test itself: GTEST_SKIP in a helper ends only the
  // helper, and the test would go on without its tools.
  static std::string missingTool(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (findProgram(name).empty()) return name;
    }
    return "";
  }

  TempDir dir_;
};

TEST_F(SvgRenderTest, XmllintReadsEveryKindOfPicture) {
  if (const std::string missing = missingTool({"xmllint"}); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed";
  }
  std::vector<Node> damaged = bench::unlinkedNodes(4);
  damaged[1].origin = {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f};
  damaged[2].origin = {3e38f, -3e38f, 1e30f};
  damaged[2].radius = -1.0f;
  damaged[2].flags = -1;
  damaged[3].links[0].index = 3;
  damaged[3].links[1].index = 1000;
  damaged[0].links[0].index = 1;
  SvgOverlay overlay;
  overlay.removedLinks = {{0, 2}, {2, 3}, {7, 0}};
  overlay.deletedNodes = {{4, {1.0f, 2.0f, 3.0f}}};

  saveSvg(dir_ / "triangle.svg", triangle(), &overlay);
  saveSvg(dir_ / "damaged.svg", damaged, &overlay);
  saveSvg(dir_ / "full.svg", bench::generateGraph(kMaxNodes));
  saveSvg(dir_ / "empty.svg", {});
  for (const char* name : {"triangle.svg", "damaged.svg", "full.svg", "empty.svg"}) {
    ProcessResult result = runProcess(findProgram("xmllint"), {"--noout", name}, "", dir_.str());
    EXPECT_EQ(result.exitCode, 0) << name << ": " << result.err;
    EXPECT_EQ(result.err, "") << name;
  }
}

TEST_F(SvgRenderTest, RsvgDrawsNodeColoursAndTheArrowhead) {
  if (const std::string missing = missingTool({"rsvg-convert", "python3"}); !missing.empty()) {
    GTEST_SKIP() << missing << " is not installed";
  }
  saveSvg(dir_ / "triangle.svg", triangle());
  ProcessResult render = runProcess(findProgram("rsvg-convert"),
                                    {"-o", "triangle.png", "triangle.svg"}, "", dir_.str());
  ASSERT_EQ(render.exitCode, 0) << render.err;

  const std::vector<std::string> colours = pixels(
      dir_ / "triangle.png", {{100, 820}, {1540, 820}, {820, 100}, besideArrow(7.0),
                              besideArrow(400.0)});
  ASSERT_EQ(colours.size(), 5u);
  EXPECT_EQ(colours[0], kPlain) << "node 0";
  EXPECT_EQ(colours[1], kCrouch) << "node 1";
  EXPECT_EQ(colours[2], kCamp) << "node 2";
  EXPECT_EQ(colours[3], kArrow) << "inside the arrowhead";
  EXPECT_EQ(colours[4], kWhite) << "as far aside along the shaft: the head is only at the tip";
}

TEST_F(SvgRenderTest, ChromiumShowsTheNodes) {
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
  const std::vector<std::string> colours =
      pixels(shot, {{1540, 820}, {820, 100}, besideArrow(7.0)});
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0], kCrouch) << "node 1";
  EXPECT_EQ(colours[1], kCamp) << "node 2";
  EXPECT_EQ(colours[2], kArrow) << "inside the arrowhead";
}

}  // namespace

#endif  // _WIN32
