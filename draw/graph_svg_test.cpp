#include "draw/graph_svg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "draw/svg_style.h"
#include "tests/support/graph_generator.h"
#include "tests/support/temp_dir.h"

namespace {

std::string svgOf(const std::vector<Node>& nodes, const SvgOverlay* overlay = nullptr) {
  std::string text;
  EXPECT_TRUE(writeGraphSvg(nodes, overlay, [&text](const char* data, size_t size) {
    text.append(data, size);
    return true;
  }));
  return text;
}

// Node 0, crouching, at the origin; node 1, a camp spot looking up the y axis
// and to -x, 100 units right, 50 up and 100 higher, with a link to a node 7
// that does not exist. They are linked both ways.
std::vector<Node> twoNodes() {
  std::vector<Node> nodes = bench::unlinkedNodes(2);
  nodes[0].flags = NodeFlag::Crouch;
  nodes[0].links[0].index = 1;
  nodes[1].origin = {100.0f, 50.0f, 100.0f};
  nodes[1].flags = NodeFlag::Camp;
  nodes[1].start = {10.0f, 90.0f, 0.0f};
  nodes[1].end = {10.0f, 180.0f, 0.0f};
  nodes[1].links[0].index = 0;
  nodes[1].links[1].index = 7;
  return nodes;
}

TEST(GraphSvg, TwoNodeGraphWithConversionChanges) {
  SvgOverlay overlay;
  overlay.removedLinks.push_back({0, 1});
  overlay.deletedNodes.push_back({2, {50.0f, 25.0f, 0.0f}});

  // The map is 100 x 50 units, so 16 px a unit fits 1600 px; 20 px margins.
  // Node 0 lands at (20, 20 + 50 * 16) = (20, 820), node 1 at (1620, 20),
  // the deleted node at (820, 420). Picture: 1640 x (800 + 40 + 72 legend).
  // Both radii are 0: circles of the 3 px minimum, ring at 3 + 2.5.
  // Ticks from the rim outwards by 8 px: yaw 90 points up, yaw 180 left.
  // Legend rows at 852, 874 and 896; 7.5 units fit 120 px, so a 5-unit bar
  // of 80 px.
  const std::string expected =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1640\" height=\"912\" "
      "viewBox=\"0 0 1640 912\">\n"
      "<title>navigation graph of 2 nodes</title>\n" +
      std::string(kSvgStyle) +
      "<defs><marker id=\"h\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"9\" "
      "markerHeight=\"9\" markerUnits=\"userSpaceOnUse\" orient=\"auto\">"
      "<path d=\"M0 0L10 5L0 10z\"/></marker></defs>\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
      "<path class=\"l\" d=\"M20 820l1600-800\"/>\n"
      "<path class=\"r\" d=\"M20 820l1600-800\"/>\n"
      "<g class=\"c0\">\n"
      "<circle cx=\"20\" cy=\"820\" r=\"3\"><title>#0 flags 0x4 crouch, radius 0, links 1"
      "</title></circle>\n"
      "</g>\n"
      "<g class=\"p3\">\n"
      "<circle cx=\"1620\" cy=\"20\" r=\"3\"><title>#1 flags 0x8 camp, radius 0, links 0 7 "
      "(missing)</title></circle>\n"
      "<circle class=\"e\" cx=\"1620\" cy=\"20\" r=\"5.5\"/>\n"
      "</g>\n"
      "<path class=\"t\" d=\"M1620 17l0-8m-3 11l-8 0\"/>\n"
      "<g class=\"d\">\n"
      "<path d=\"M815 415l10 10m0 -10l-10 10\"><title>deleted node 2</title></path>\n"
      "</g>\n"
      "<g>\n"
      "<circle class=\"n2\" cx=\"32\" cy=\"852\" r=\"5\"/>\n"
      "<text x=\"52\" y=\"856\">plain</text>\n"
      "<circle class=\"c2\" cx=\"182\" cy=\"852\" r=\"5\"/>\n"
      "<text x=\"202\" y=\"856\">crouch</text>\n"
      "<circle class=\"p2\" cx=\"332\" cy=\"852\" r=\"5\"/>\n"
      "<text x=\"352\" y=\"856\">camp</text>\n"
      "<circle class=\"k2\" cx=\"482\" cy=\"852\" r=\"5\"/>\n"
      "<text x=\"502\" y=\"856\">keep-pair</text>\n"
      "<circle class=\"x\" cx=\"632\" cy=\"852\" r=\"5\"/>\n"
      "<text x=\"652\" y=\"856\">cut off</text>\n"
      "<path class=\"l\" d=\"M20 874h24\"/>\n"
      "<text x=\"52\" y=\"878\">two-way link</text>\n"
      "<g class=\"a\"><path d=\"M170 874h24\"/></g>\n"
      "<text x=\"202\" y=\"878\">one-way link</text>\n"
      "<circle class=\"e\" cx=\"332\" cy=\"874\" r=\"5\"/>\n"
      "<text x=\"352\" y=\"878\">broken link</text>\n"
      "<circle class=\"p2\" cx=\"478\" cy=\"874\" r=\"3\"/>\n"
      "<path class=\"t\" d=\"M481 874h8\"/>\n"
      "<text x=\"502\" y=\"878\">camp view</text>\n"
      "<circle class=\"n0\" cx=\"626\" cy=\"874\" r=\"5\"/>\n"
      "<circle class=\"n1\" cx=\"638\" cy=\"874\" r=\"5\"/>\n"
      "<circle class=\"n2\" cx=\"650\" cy=\"874\" r=\"5\"/>\n"
      "<circle class=\"n3\" cx=\"662\" cy=\"874\" r=\"5\"/>\n"
      "<text x=\"676\" y=\"878\">low to high</text>\n"
      "<path class=\"s\" d=\"M20 892v4h80v-4\"/>\n"
      "<text x=\"108\" y=\"900\">5 units</text>\n"
      "<path class=\"r\" d=\"M320 896h24\"/>\n"
      "<text x=\"352\" y=\"900\">removed by thinning</text>\n"
      "<path class=\"d\" d=\"M627 891l10 10m0 -10l-10 10\"/>\n"
      "<text x=\"652\" y=\"900\">deleted by repair</text>\n"
      "</g>\n"
      "</svg>\n";
  EXPECT_EQ(svgOf(twoNodes(), &overlay), expected);

  // Without a conversion, the legend leaves out its marks.
  const std::string plain = svgOf(twoNodes());
  EXPECT_EQ(plain.find("class=\"r\""), std::string::npos);
  EXPECT_EQ(plain.find("deleted"), std::string::npos);
}

TEST(GraphSvg, OneWayLinksAreArrowsEndingAtTheRim) {
  // Node 0 at the origin, node 1 400 units right, node 2 300 above node 1:
  // 4 px a unit. 0 <-> 1 (stored twice in node 0), 1 -> 2, 2 -> 0.
  std::vector<Node> nodes = bench::unlinkedNodes(3);
  nodes[1].origin = {400.0f, 0.0f, 0.0f};
  nodes[2].origin = {400.0f, 300.0f, 0.0f};
  nodes[0].links[0].index = 1;
  nodes[0].links[3].index = 1;
  nodes[1].links[0].index = 0;
  nodes[1].links[1].index = 2;
  nodes[2].links[5].index = 0;
  const std::string svg = svgOf(nodes);
  EXPECT_NE(svg.find("<path class=\"l\" d=\"M20 1220l1600 0\"/>\n"), std::string::npos);
  // 1 -> 2 stops 3 px below node 2's centre at (1620, 20). 2 -> 0 runs
  // (-1600, 1200), 2000 px long, and stops 3 px short of node 0's centre:
  // at (20 + 2.4, 1220 - 1.8), rounded to whole pixels.
  EXPECT_NE(svg.find("<g class=\"a\">\n"
                     "<path d=\"M1620 1220l0-1197\"/>\n"
                     "<path d=\"M1620 20l-1598 1198\"/>\n"
                     "</g>\n"),
            std::string::npos);
  EXPECT_EQ(svg.find("<g class=\"x\">"), std::string::npos) << "no node is cut off";
}

TEST(GraphSvg, TitlesNameIndexFlagsRadiusLinksAndTrouble) {
  std::vector<Node> nodes = bench::unlinkedNodes(4);
  for (size_t i = 0; i < nodes.size(); ++i) nodes[i].origin.x = 100.0f * static_cast<float>(i);
  nodes[0].links[0].index = 1;
  nodes[1].links[0].index = 0;
  nodes[1].flags = NodeFlag::Crouch | NodeFlag::KeepPair | 0x1000;
  nodes[1].radius = 12.5f;
  nodes[2].flags = static_cast<int32_t>(0x80000000u);
  nodes[2].links[2].index = 2;
  nodes[2].links[4].index = -2;
  nodes[3].radius = std::numeric_limits<float>::quiet_NaN();
  const std::string svg = svgOf(nodes);
  const char* const titles[] = {
      "<title>#0 flags 0, radius 0, links 1</title>",
      "<title>#1 flags 0x1024 crouch keep-pair, radius 12.5, links 0</title>",
      "<title>#2 flags 0x80000000, radius 0, links 2 (itself) -2 (missing), cut off</title>",
      "<title>#3 flags 0, radius nan, links none, cut off</title>",
  };
  for (const char* title : titles) EXPECT_NE(svg.find(title), std::string::npos) << title;
  EXPECT_NE(svg.find("<g class=\"x\">"), std::string::npos);
}

TEST(GraphSvg, NodesWithoutAFinitePositionAreLeftOut) {
  std::vector<Node> nodes = bench::unlinkedNodes(3);
  nodes[1].origin.x = 100.0f;
  nodes[2].origin.y = std::numeric_limits<float>::infinity();
  nodes[0].links[0].index = 1;
  nodes[1].links[0].index = 0;
  nodes[1].links[1].index = 2;
  nodes[2].links[0].index = 1;
  SvgOverlay overlay;
  overlay.removedLinks = {{0, 2}, {0, 9}, {-1, 1}};
  overlay.deletedNodes = {{5, {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f}}};
  const std::string svg = svgOf(nodes, &overlay);
  EXPECT_EQ(svg.find("#2 "), std::string::npos);
  EXPECT_NE(svg.find("#1 flags 0, radius 0, links 0 2</title>"), std::string::npos);
  // One line 0 - 1 and nothing towards node 2, nor any removed link.
  EXPECT_NE(svg.find("<path class=\"l\" d=\"M20 20l1600 0\"/>\n"), std::string::npos);
  EXPECT_EQ(svg.find("class=\"r\" d=\"M20"), std::string::npos);
  EXPECT_EQ(svg.find("<g class=\"d\">"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
}

TEST(GraphSvg, FullGraphStaysUnder400KBAndArrivesWhole) {
  const std::vector<Node> nodes = bench::generateGraph(kMaxNodes);
  std::vector<size_t> pieces;
  std::string text;
  ASSERT_TRUE(writeGraphSvg(nodes, nullptr, [&](const char* data, size_t size) {
    pieces.push_back(size);
    text.append(data, size);
    return true;
  }));
  EXPECT_LT(text.size(), 400u * 1000u);
  EXPECT_GT(pieces.size(), 1u) << "written in pieces, not held whole";
  EXPECT_EQ(text.compare(text.size() - 7, 7, "</svg>\n"), 0);

  // Windows keeps tmpfile() in the drive's root, which may not be writable.
  const TempDir dir;
  const std::filesystem::path path = dir / "graph.svg";
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(writeGraphSvg(nodes, nullptr, file));
  std::fclose(file);
  std::ifstream in(path, std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, text);
}

TEST(GraphSvg, StopsAtTheFirstRefusedPiece) {
  const std::vector<Node> nodes = bench::generateGraph(kMaxNodes);
  int calls = 0;
  EXPECT_FALSE(writeGraphSvg(nodes, nullptr, [&calls](const char*, size_t) {
    ++calls;
    return calls < 2;
  }));
  EXPECT_EQ(calls, 2);
#ifndef _WIN32
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full != nullptr) {
    EXPECT_FALSE(writeGraphSvg(nodes, nullptr, full));
    std::fclose(full);
  }
#endif
}

}  // namespace
