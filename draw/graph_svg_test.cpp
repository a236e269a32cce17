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

std::string svgOf(const std::vector<Node>& nodes, const SvgOverlay* overlay = nullptr,
                  const SvgCaption& caption = SvgCaption{}) {
  std::string text;
  EXPECT_TRUE(writeGraphSvg(nodes, overlay, caption, [&text](const char* data, size_t size) {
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
  overlay.deletedNodes.push_back({2, {50.0f, 25.0f, 0.0f}, 3});
  overlay.repairedLinks.push_back({1, 1, true});
  const SvgCaption caption{"maps/a<b>&c.graph", "Ann \x01"};

  // The title block and the legend take the top 174 px; the map, 100 x 50
  // units, fits 1600 px at 16 px a unit, in a panel moved 20 px in. Node 0
  // lands at (0, 800) in the panel, node 1 at (1600, 0), the deleted node at
  // (800, 400). Both radii are 0: discs of the 3 px minimum, the broken-link
  // ring at 3 + 2.5 and the camp ring at 6. Ticks reach 12 px out of the
  // ring: yaw 90 points up, yaw 180 left. The repaired link's stub leaves
  // the rim at 22.5 degrees. 7.5 units fit the 100 px of the scale bar, so
  // a 5-unit bar of 80 px. The author's control character is replaced.
  const std::string expected =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1640 994\">\n"
      "<title>maps/a&lt;b&gt;&amp;c.graph: navigation graph of 2 nodes</title>\n" +
      std::string(kSvgStyle) +
      "<defs><marker id=\"h\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" markerWidth=\"9\" markerHeight=\"9\" markerUnits=\"userSpaceOnUse\" orient=\"auto\"><path d=\"M0 0L10 5L0 10z\"/></marker></defs>\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n"
      "<text class=\"h\" x=\"20\" y=\"26\">maps/a&lt;b&gt;&amp;c.graph</text>\n"
      "<text x=\"20\" y=\"46\">by Ann \xEF\xBF\xBD""; 2 nodes; 100 x 50 units, heights 0 to 100</text>\n"
      "<g>\n"
      "<circle class=\"n2\" cx=\"32\" cy=\"66\" r=\"5\"/>\n"
      "<text x=\"52\" y=\"70\">plain</text>\n"
      "<circle class=\"c2\" cx=\"182\" cy=\"66\" r=\"5\"/>\n"
      "<text x=\"202\" y=\"70\">crouch</text>\n"
      "<circle class=\"p2\" cx=\"332\" cy=\"66\" r=\"5\"/>\n"
      "<text x=\"352\" y=\"70\">camp</text>\n"
      "<circle class=\"k2\" cx=\"482\" cy=\"66\" r=\"5\"/>\n"
      "<text x=\"502\" y=\"70\">keep-pair</text>\n"
      "<circle class=\"x\" cx=\"632\" cy=\"66\" r=\"5\"/>\n"
      "<text x=\"652\" y=\"70\">cut off</text>\n"
      "<path class=\"l\" d=\"M20 88h24\"/>\n"
      "<text x=\"52\" y=\"92\">two-way link</text>\n"
      "<g class=\"a\"><path d=\"M170 88h24\"/></g>\n"
      "<text x=\"202\" y=\"92\">one-way link</text>\n"
      "<circle class=\"e\" cx=\"332\" cy=\"88\" r=\"5\"/>\n"
      "<text x=\"352\" y=\"92\">broken link</text>\n"
      "<circle class=\"p2\" cx=\"478\" cy=\"88\" r=\"3\"/>\n"
      "<circle class=\"v\" cx=\"478\" cy=\"88\" r=\"6\"/>\n"
      "<path class=\"t\" d=\"M484 88h12\"/>\n"
      "<text x=\"502\" y=\"92\">camp view</text>\n"
      "<path class=\"s\" d=\"M620 84v4h80v-4\"/>\n"
      "<text x=\"708\" y=\"92\">5 units</text>\n"
      "<circle class=\"n0\" cx=\"32\" cy=\"110\" r=\"5\"/>\n"
      "<text x=\"52\" y=\"114\">height 0</text>\n"
      "<circle class=\"n1\" cx=\"182\" cy=\"110\" r=\"5\"/>\n"
      "<text x=\"202\" y=\"114\">from 25</text>\n"
      "<circle class=\"n2\" cx=\"332\" cy=\"110\" r=\"5\"/>\n"
      "<text x=\"352\" y=\"114\">from 50</text>\n"
      "<circle class=\"n3\" cx=\"482\" cy=\"110\" r=\"5\"/>\n"
      "<text x=\"502\" y=\"114\">from 75 to 100</text>\n"
      "<path class=\"r\" d=\"M20 132h24\"/>\n"
      "<text x=\"52\" y=\"136\">thinned link</text>\n"
      "<path class=\"d\" d=\"M176 126l12 12m0-12l-12 12\"/>\n"
      "<text x=\"202\" y=\"136\">deleted node</text>\n"
      "<path class=\"q\" d=\"M320 132l14 0m0 4l0 -8\"/>\n"
      "<text x=\"352\" y=\"136\">repaired link</text>\n"
      "</g>\n"
      "<g id=\"panel1\" transform=\"translate(20 174)\">\n"
      "<g id=\"floor1\">\n"
      "<g class=\"c0\">\n"
      "<circle cx=\"0\" cy=\"800\" r=\"3\"><title>#0 x 0 y 0 z 0, flags 0x4 crouch, links 1</title></circle>\n"
      "</g>\n"
      "<g class=\"p3\">\n"
      "<circle cx=\"1600\" cy=\"0\" r=\"3\"><title>#1 x 100 y 50 z 100, flags 0x8 camp, links 0 7 (missing)</title></circle>\n"
      "<circle class=\"e\" cx=\"1600\" cy=\"0\" r=\"6\"/>\n"
      "</g>\n"
      "<path class=\"l\" d=\"M0 800l1600-800\"/>\n"
      "<path class=\"r\" d=\"M0 800l1600-800\"/>\n"
      "<g class=\"v\">\n"
      "<circle cx=\"1600\" cy=\"0\" r=\"6\"/>\n"
      "</g>\n"
      "<path class=\"t\" d=\"M1600 -6l0-12m-6 18l-12 0\"/>\n"
      "<path class=\"q\" d=\"M1602.8 1.1l12.9 5.4m-1.5 3.7l3.1 -7.4\"><title>link of #1 to itself cleared by repair</title></path>\n"
      "<g class=\"d\">\n"
      "<path d=\"M794 394l12 12m0-12l-12 12\"><title>deleted node 3 (number as read) x 50 y 25 z 0</title></path>\n"
      "</g>\n"
      "</g>\n"
      "</g>\n"
      "</svg>\n";
  EXPECT_EQ(svgOf(twoNodes(), &overlay, caption), expected);

  // Without a conversion, the legend leaves out its marks.
  const std::string plain = svgOf(twoNodes());
  EXPECT_EQ(plain.find("class=\"r\""), std::string::npos);
  EXPECT_EQ(plain.find("deleted"), std::string::npos);
  EXPECT_EQ(plain.find("repaired"), std::string::npos);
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
  EXPECT_NE(svg.find("<path class=\"l\" d=\"M0 1200l1600 0\"/>\n"), std::string::npos);
  // 1 -> 2 stops 3 px below node 2's centre at (1600, 0) of the panel. 2 -> 0
  // runs (-1600, 1200), 2000 px long, and stops 3 px short of node 0's
  // centre: at (2.4, 1200 - 1.8), rounded to whole pixels.
  EXPECT_NE(svg.find("<g class=\"a\">\n"
                     "<path d=\"M1600 1200l0-1197\"/>\n"
                     "<path d=\"M1600 0l-1598 1198\"/>\n"
                     "</g>\n"),
            std::string::npos);
  EXPECT_EQ(svg.find("<g class=\"x\">"), std::string::npos) << "no node is cut off";
}

TEST(GraphSvg, TitlesNameIndexPositionFlagsLinksAndTrouble) {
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
  nodes[3].origin = {-250.4f, 7.5f, 3e30f};
  const std::string svg = svgOf(nodes);
  // Positions in whole units; too large for that, in exponent form.
  const char* const titles[] = {
      "<title>#0 x 0 y 0 z 0, flags 0, links 1</title>",
      "<title>#1 x 100 y 0 z 0, flags 0x1024 crouch keep-pair, links 0</title>",
      "<title>#2 x 200 y 0 z 0, flags 0x80000000, links 2 (itself) -2 (missing), cut off</title>",
      "<title>#3 x -250 y 8 z 3.00e+30, flags 0, links none, cut off</title>",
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
  EXPECT_NE(svg.find("#1 x 100 y 0 z 0, flags 0, links 0 2</title>"), std::string::npos);
  // One line 0 - 1 and nothing towards node 2, nor any removed link.
  EXPECT_NE(svg.find("<path class=\"l\" d=\"M0 0l1600 0\"/>\n"), std::string::npos);
  EXPECT_EQ(svg.find("class=\"r\" d=\"M0"), std::string::npos);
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
