#include "draw/graph_gltf.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "draw/glb_container.h"
#include "tests/support/graph_generator.h"

namespace {

using namespace std::string_literals;

// Node 0, plain, at game (100, 200, 50); node 1, crouching, at (-40, 10, 8);
// linked both ways.
std::vector<Node> twoNodes() {
  std::vector<Node> nodes = bench::nodesWithLinks(2, {{0, 1}, {1, 0}});
  nodes[0].origin = {100.0f, 200.0f, 50.0f};
  nodes[1].origin = {-40.0f, 10.0f, 8.0f};
  nodes[1].flags = NodeFlag::Crouch;
  return nodes;
}

std::string between(const std::string& text, const std::string& from, const std::string& to) {
  const size_t start = text.find(from);
  const size_t end = text.find(to, start);
  if (start == std::string::npos || end == std::string::npos) return "(missing)";
  return text.substr(start, end - start);
}

std::vector<float> floatsAt(const std::string& binary, size_t offset, size_t count) {
  std::vector<float> values(count);
  if (offset + count * 4 > binary.size()) return {};
  std::memcpy(values.data(), binary.data() + offset, count * 4);
  return values;
}

std::vector<uint32_t> indicesAt(const std::string& binary, size_t offset, size_t count) {
  std::vector<uint32_t> values(count);
  if (offset + count * 4 > binary.size()) return {};
  std::memcpy(values.data(), binary.data() + offset, count * 4);
  return values;
}

TEST(GraphGltfTest, TwoNodesWorkedOutByHand) {
  const GltfModel model = graphGltfModel(twoNodes(), nullptr);
  const std::string json = model.json("navigation graph");
  // Parts in the order of the node kinds, then the links.
  EXPECT_EQ(between(json, "{\"asset\"", ",\"materials\""),
            "{\"asset\":{\"version\":\"2.0\",\"generator\":\"nodix\"},\"scene\":0,"
            "\"scenes\":[{\"nodes\":[0]}],"
            "\"nodes\":[{\"name\":\"navigation graph\",\"children\":[1,2,3]},"
            "{\"name\":\"crouch nodes\",\"mesh\":0},{\"name\":\"nodes\",\"mesh\":1},"
            "{\"name\":\"links\",\"mesh\":2}],"
            "\"meshes\":[{\"name\":\"crouch nodes\",\"primitives\":[{\"attributes\":"
            "{\"POSITION\":0},\"indices\":1,\"material\":0,\"mode\":4}]},"
            "{\"name\":\"nodes\",\"primitives\":[{\"attributes\":{\"POSITION\":2},"
            "\"indices\":3,\"material\":1,\"mode\":4}]},"
            "{\"name\":\"links\",\"primitives\":[{\"attributes\":{\"POSITION\":4},"
            "\"indices\":5,\"material\":2,\"mode\":1}]}]");
  // Game (x, y, z) is glTF (x, z, -y); each solid reaches 6 units out.
  // Node 1 at glTF (-40, 8, -10), node 0 at (100, 50, -200). The views lie
  // one after another: 6 points of 12 bytes, 24 indices of 4, and so on.
  EXPECT_EQ(between(json, "\"accessors\"", "}]}") + "}]}",
            "\"accessors\":["
            "{\"bufferView\":0,\"componentType\":5126,\"count\":6,\"type\":\"VEC3\","
            "\"min\":[-46,2,-16],\"max\":[-34,14,-4]},"
            "{\"bufferView\":1,\"componentType\":5125,\"count\":24,\"type\":\"SCALAR\"},"
            "{\"bufferView\":2,\"componentType\":5126,\"count\":6,\"type\":\"VEC3\","
            "\"min\":[94,44,-206],\"max\":[106,56,-194]},"
            "{\"bufferView\":3,\"componentType\":5125,\"count\":24,\"type\":\"SCALAR\"},"
            "{\"bufferView\":4,\"componentType\":5126,\"count\":2,\"type\":\"VEC3\","
            "\"min\":[-40,8,-200],\"max\":[100,50,-10]},"
            "{\"bufferView\":5,\"componentType\":5125,\"count\":2,\"type\":\"SCALAR\"}],"
            "\"bufferViews\":["
            "{\"buffer\":0,\"byteOffset\":0,\"byteLength\":72,\"target\":34962},"
            "{\"buffer\":0,\"byteOffset\":72,\"byteLength\":96,\"target\":34963},"
            "{\"buffer\":0,\"byteOffset\":168,\"byteLength\":72,\"target\":34962},"
            "{\"buffer\":0,\"byteOffset\":240,\"byteLength\":96,\"target\":34963},"
            "{\"buffer\":0,\"byteOffset\":336,\"byteLength\":24,\"target\":34962},"
            "{\"buffer\":0,\"byteOffset\":360,\"byteLength\":8,\"target\":34963}],"
            "\"buffers\":[{\"byteLength\":368}]}");

  const std::string& binary = model.binary();
  ASSERT_EQ(binary.size(), 368u);
  // The centres the link runs between, as little-endian IEEE floats:
  // 100 = 0x42c80000, 50 = 0x42480000, -200 = 0xc3480000, -40 = 0xc2200000,
  // 8 = 0x41000000, -10 = 0xc1200000; then the link's two indices.
  EXPECT_EQ(binary.substr(336),
            "\0\0\xc8\x42\0\0\x48\x42\0\0\x48\xc3"s
            "\0\0\x20\xc2\0\0\0\x41\0\0\x20\xc1"s
            "\0\0\0\0\x01\0\0\0"s);
  // Node 1's tips: +x, -x, up, down, towards the viewer, away.
  EXPECT_EQ(floatsAt(binary, 0, 18), (std::vector<float>{-34, 8, -10, -46, 8, -10, -40, 14, -10,
                                                         -40, 2, -10, -40, 8, -4, -40, 8, -16}));
  EXPECT_EQ(indicesAt(binary, 72, 6), (std::vector<uint32_t>{0, 2, 4, 1, 4, 2}));
  EXPECT_EQ(indicesAt(binary, 240, 3), (std::vector<uint32_t>{0, 2, 4}))
      << "each part counts its own points";
}

TEST(GraphGltfTest, TheGameUpAxisBecomesGltfsUpAxis) {
  const GltfPoint up = gltfPointOf({1.0f, 2.0f, 3.0f});
  EXPECT_EQ(up.x, 1.0f);
  EXPECT_EQ(up.y, 3.0f) << "height";
  EXPECT_EQ(up.z, -2.0f) << "the game's +y runs away from a glTF viewer";
  const GltfPoint level = gltfPointOf({0.0f, 0.0f, 0.0f});
  EXPECT_FALSE(std::signbit(level.z)) << "no \"-0\" in the bounds";
}

// glTF draws the side where a triangle's corners turn counter-clockwise:
// every face must turn that side away from the solid's centre.
TEST(GraphGltfTest, SolidsFaceOutwards) {
  // The second node's solid is the one checked: its faces must name its own
  // points, which follow the first node's six.
  std::vector<Node> nodes = bench::unlinkedNodes(2);
  nodes[1].origin = {10.0f, 20.0f, 30.0f};
  const GltfModel model = graphGltfModel(nodes, nullptr);
  const std::vector<float> p = floatsAt(model.binary(), 0, 36);
  const std::vector<uint32_t> faces = indicesAt(model.binary(), 144 + 96, 24);
  ASSERT_EQ(p.size(), 36u);
  ASSERT_EQ(faces.size(), 24u);
  const float centre[3] = {10.0f, 30.0f, -20.0f};
  for (size_t f = 0; f < 24; f += 3) {
    ASSERT_GE(faces[f], 6u);
    const float* a = &p[faces[f] * 3];
    const float* b = &p[faces[f + 1] * 3];
    const float* c = &p[faces[f + 2] * 3];
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float normal[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
    float outwards = 0.0f;
    for (int axis = 0; axis < 3; ++axis) outwards += normal[axis] * (a[axis] - centre[axis]);
    EXPECT_GT(outwards, 0.0f) << "face " << f / 3;
  }
}

TEST(GraphGltfTest, EachNodeIsDrawnAsItsFirstKind) {
  const struct {
    int32_t flags;
    const char* part;
  } cases[] = {
      {NodeFlag::Camp | NodeFlag::Crouch | NodeFlag::KeepPair, "camp nodes"},
      {NodeFlag::Crouch | NodeFlag::KeepPair, "crouch nodes"},
      {NodeFlag::KeepPair | 0x100, "keep-pair nodes"},
      {0x100, "nodes"},
  };
  for (const auto& c : cases) {
    std::vector<Node> nodes = bench::unlinkedNodes(1);
    nodes[0].flags = c.flags;
    const std::string json = graphGltfModel(nodes, nullptr).json("g");
    EXPECT_NE(json.find("{\"name\":\"" + std::string(c.part) + "\",\"mesh\":0}"), std::string::npos)
        << c.part << ": " << json;
  }
}

// Lines named by the part that holds them, as "part:from-to" in glTF
// centre indices, read back from the model.
std::vector<std::string> linesOf(const GltfModel& model, const std::string& part) {
  const std::string json = model.json("g");
  const std::string mesh = "{\"name\":\"" + part + "\",\"primitives\":";
  const size_t at = json.find(mesh);
  if (at == std::string::npos) return {};
  const int accessor = std::stoi(json.substr(json.find("\"indices\":", at) + 10));
  // Each accessor has a view of the same number; find its offset and size.
  size_t view = json.find("\"bufferViews\":[");
  for (int i = 0; i <= accessor; ++i) view = json.find("{\"buffer\":0", view + 1);
  const size_t offset = std::stoul(json.substr(json.find("\"byteOffset\":", view) + 13));
  const size_t length = std::stoul(json.substr(json.find("\"byteLength\":", view) + 13));
  std::vector<std::string> lines;
  const std::vector<uint32_t> ends = indicesAt(model.binary(), offset, length / 4);
  for (size_t i = 0; i + 1 < ends.size(); i += 2) {
    lines.push_back(std::to_string(ends[i]) + "-" + std::to_string(ends[i + 1]));
  }
  return lines;
}

TEST(GraphGltfTest, LinksAreDrawnOnceAndOneWayLinksApart) {
  // 0 <-> 1 stored twice in node 0; 1 -> 2 one way; 2 -> 2 itself; 2 -> 9
  // outside the array; 3 -> 0 one way.
  const std::vector<Node> nodes =
      bench::nodesWithLinks(4, {{0, 1}, {0, 1}, {1, 0}, {1, 2}, {2, 2}, {2, 9}, {3, 0}});
  const GltfModel model = graphGltfModel(nodes, nullptr);
  EXPECT_EQ(linesOf(model, "links"), (std::vector<std::string>{"0-1"}));
  EXPECT_EQ(linesOf(model, "one-way links"), (std::vector<std::string>{"1-2", "3-0"}));
}

TEST(GraphGltfTest, ShowsTheConversionsChanges) {
  const std::vector<Node> nodes = bench::nodesWithLinks(3, {{0, 1}, {1, 0}});
  SvgOverlay overlay;
  // A removed link to itself or outside the array joins nothing.
  overlay.removedLinks = {{0, 2}, {1, 1}, {2, 5}, {0, 3}, {-1, 0}};
  overlay.deletedNodes = {{7, {1.0f, 2.0f, 3.0f}}};
  const GltfModel model = graphGltfModel(nodes, &overlay);
  EXPECT_EQ(linesOf(model, "removed links"), (std::vector<std::string>{"0-2"}));
  // Three crossed lines through the deleted node's place, 9 units each way.
  EXPECT_EQ(linesOf(model, "deleted nodes"), (std::vector<std::string>{"0-1", "2-3", "4-5"}));
  const std::string json = model.json("g");
  EXPECT_NE(json.find("\"min\":[-8,-6,-11],\"max\":[10,12,7]"), std::string::npos) << json;
  EXPECT_EQ(graphGltfModel(nodes, nullptr).json("g").find("removed"), std::string::npos);
}

TEST(GraphGltfTest, NodesThatAreNotFiniteAreLeftOutWithTheirLinks) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const Vec3 bad[] = {{nan, 0, 0}, {0, inf, 0}, {0, 0, -inf}};
  for (const Vec3& position : bad) {
    std::vector<Node> nodes = bench::nodesWithLinks(3, {{0, 1}, {1, 0}, {1, 2}, {2, 1}});
    nodes[0].origin = {-5.0f, 0.0f, 0.0f};
    nodes[1].origin = position;
    SvgOverlay overlay;
    overlay.removedLinks = {{0, 1}, {0, 2}};
    overlay.deletedNodes = {{4, position}};
    const GltfModel model = graphGltfModel(nodes, &overlay);
    const std::string json = model.json("g");
    EXPECT_EQ(json.find("\"links\""), std::string::npos) << json;
    EXPECT_EQ(json.find("one-way"), std::string::npos) << json;
    EXPECT_EQ(linesOf(model, "removed links"), (std::vector<std::string>{"0-1"}))
        << "node 2 is centre 1 once node 1 is left out";
    EXPECT_EQ(json.find("deleted"), std::string::npos);
    EXPECT_EQ(json.find("nan"), std::string::npos);
    EXPECT_EQ(json.find("inf"), std::string::npos);
    EXPECT_NE(json.find("\"count\":12"), std::string::npos) << "two solids of 6 points";
  }
}

TEST(GraphGltfTest, AGraphWithNothingToShowIsAnEmptyScene) {
  std::vector<Node> nodes = bench::unlinkedNodes(2);
  for (Node& node : nodes) node.origin.z = std::numeric_limits<float>::quiet_NaN();
  const GltfModel model = graphGltfModel(nodes, nullptr);
  EXPECT_EQ(model.json("g"),
            "{\"asset\":{\"version\":\"2.0\",\"generator\":\"nodix\"},\"scene\":0,"
            "\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{\"name\":\"g\"}]}");
  EXPECT_EQ(model.binary(), "");
  EXPECT_EQ(graphGltfModel({}, nullptr).json("g"), model.json("g"));
}

TEST(GraphGltfTest, HugeCoordinatesKeepExactFiniteBounds) {
  std::vector<Node> nodes = bench::unlinkedNodes(2);
  nodes[0].origin = {FLT_MAX, -FLT_MAX, 0.0f};
  nodes[1].origin = {-FLT_MAX, FLT_MAX, 0.5f};
  const std::string json = graphGltfModel(nodes, nullptr).json("g");
  // A solid's 6 units vanish beside these; the bounds stay the floats
  // themselves, written so that they read back exactly.
  EXPECT_NE(json.find("\"min\":[-3.4028234663852886e+38,-6,-3.4028234663852886e+38],"
                      "\"max\":[3.4028234663852886e+38,6.5,3.4028234663852886e+38]"),
            std::string::npos)
      << json;
}

TEST(GraphGltfTest, NumbersReadBackAsTheirFloats) {
  EXPECT_EQ(gltfNumber(0.5f), "0.5");
  EXPECT_EQ(gltfNumber(-200.0f), "-200");
  // 0.1f is not 0.1: a double reader must get the float's own value.
  EXPECT_EQ(std::stod(gltfNumber(0.1f)), static_cast<double>(0.1f));
  EXPECT_EQ(gltfNumber(0.1f), "0.10000000149011612");
}

}  // namespace
