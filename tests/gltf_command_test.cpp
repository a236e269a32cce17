// 3D models made by the real binary: -G on graph files, --save-gltf on
// conversions, and graphs with hostile coordinates. Every model is checked
// by the Khronos glTF validator (tests/gltf, "npm ci" there) and read back
// with "assimp info"; each check is skipped where its tool is missing.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/console_texts.h"
#include "tests/support/process.h"
#include "tests/support/system_reason.h"
#include "tests/support/temp_dir.h"
#include "tests/support/waypoint_files.h"

namespace fs = std::filesystem;

namespace {

const std::string kValidatorDir = std::string(NODIX_SOURCE_DIR) + "/tests/gltf";

// Needs a repair (a link out of range) whose thinning cuts 0 -> 2 and 2 -> 0;
// node 6 is linked by nobody, so the repair deletes it.
std::string repairedPwf() {
  std::vector<Node> nodes = fixture::detourGraph(true);
  nodes[4].links[7].index = -5;
  nodes.push_back(fixture::makeNode(6, 900, 800));
  return fixture::pwfFileBytes(nodes);
}

class GltfCommandTest : public ::testing::Test {
 protected:
  ProcessResult run(const std::vector<std::string>& args) { return runNodix(args, dir_.str()); }

  // The validator finds no error in the file; skipped where its package is
  // not installed.
  void expectValid(const std::string& name) {
    const std::string node = findProgram("node");
    if (node.empty() || !fs::exists(kValidatorDir + "/node_modules/gltf-validator")) {
      std::printf("skipped the glTF validator: run \"npm ci\" in tests/gltf\n");
      return;
    }
    ProcessResult checked =
        runProcess(node, {kValidatorDir + "/validate.js", name}, "", dir_.str());
    EXPECT_EQ(checked.exitCode, 0) << name << ": " << checked.out << checked.err;
    EXPECT_NE(checked.out.find("\"errors\":0,"), std::string::npos) << checked.out;
  }

  // The faces assimp reads in each mesh, by mesh name: triangles for the
  // solids, lines for the links. Empty where assimp is missing. Assimp
  // splits a mesh whose triangles collapse into points into two meshes of
  // the same name, whose faces are added up here, and drops lines of no
  // length.
  std::map<std::string, int> facesByMesh(const std::string& name) {
    std::map<std::string, int> faces;
    const std::string assimp = findProgram("assimp");
    if (assimp.empty()) {
      std::printf("skipped assimp: install assimp-utils\n");
      return faces;
    }
    ProcessResult info = runProcess(assimp, {"info", name}, "", dir_.str());
    EXPECT_EQ(info.exitCode, 0) << info.out << info.err;
    // "    4 (links): [600 / 0 / 1122 | line]"
    std::istringstream lines(info.out);
    for (std::string line; std::getline(lines, line);) {
      const size_t open = line.find(" (");
      const size_t close = line.find("): [");
      if (open == std::string::npos || close == std::string::npos) continue;
      const size_t third = line.find(" / ", line.find(" / ", close) + 3);
      if (third == std::string::npos) continue;
      faces[line.substr(open + 2, close - open - 2)] += std::stoi(line.substr(third + 3));
    }
    faces["(read)"] = 1;
    return faces;
  }

  TempDir dir_;
};

TEST_F(GltfCommandTest, WritesTheModelOfAGraphBesideIt) {
  fs::create_directory(dir_ / "maps");
  std::vector<Node> ring = fixture::ring(6);
  ring[2].flags = NodeFlag::Camp;
  ring[3].flags = NodeFlag::Crouch;
  fixture::addLink(ring, 0, 3);  // one way
  writeFile(dir_ / "maps/ring.graph", fixture::graphFileBytes(ring, "Mapper Joe"));
  writeFile(dir_ / "maps/ring.graph.glb", "an older model");
  for (const char* option : {"-G", "--gltf"}) {
    ProcessResult result = run({option, "maps/ring.graph"});
    EXPECT_EQ(result.exitCode, 0) << option;
    EXPECT_EQ(result.out,
              kBanner + "maps/ring.graph: 3D model saved as maps/ring.graph.glb (6 nodes).\n");
    EXPECT_EQ(result.err, "");
  }
  EXPECT_EQ(readFile(dir_ / "maps/ring.graph.glb").substr(0, 4), "glTF");
  expectValid("maps/ring.graph.glb");
  const std::map<std::string, int> faces = facesByMesh("maps/ring.graph.glb");
  if (faces.empty()) return;
  // Eight triangles a node, one line a link.
  EXPECT_EQ(faces, (std::map<std::string, int>{{"(read)", 1},
                                               {"camp nodes", 8},
                                               {"crouch nodes", 8},
                                               {"nodes", 4 * 8},
                                               {"links", 6},
                                               {"one-way links", 1}}));
}

TEST_F(GltfCommandTest, ComesAfterTheSvgPictureAndBeforeCredits) {
  writeFile(dir_ / "ring.graph", fixture::graphFileBytes(fixture::ring(6), "x"));
  fs::create_directory(dir_ / "maps");
  ProcessResult modelled = run({"-L", "maps", "-C", "maps", "-G", "ring.graph"});
  EXPECT_EQ(modelled.out, kBanner + "ring.graph: 3D model saved as ring.graph.glb (6 nodes).\n");
  EXPECT_FALSE(fs::exists(dir_ / "CREDITS.md"));

  fs::remove(dir_ / "ring.graph.glb");
  ProcessResult drawn = run({"-G", "ring.graph", "-S", "ring.graph"});
  EXPECT_EQ(drawn.out, kBanner + "ring.graph: picture saved as ring.graph.svg (6 nodes).\n");
  EXPECT_FALSE(fs::exists(dir_ / "ring.graph.glb"));
}

TEST_F(GltfCommandTest, FailuresEndWith254AndLeaveNoModel) {
  writeFile(dir_ / "cut.graph", fixture::graphFileBytes(fixture::ring(6), "x").substr(0, 40));
  ProcessResult cut = run({"-G", "cut.graph"});
  EXPECT_EQ(cut.exitCode, 254);
  EXPECT_EQ(cut.out, kBanner +
                         "ERROR: unable to draw cut.graph: Unable to read ULZ data for Graph "
                         "(filename: 'cut.graph').\n");
  EXPECT_FALSE(fs::exists(dir_ / "cut.graph.glb"));

  writeFile(dir_ / "ring.graph", fixture::graphFileBytes(fixture::ring(6), "x"));
  fs::create_directory(dir_ / "ring.graph.glb");
  ProcessResult blocked = run({"-G", "ring.graph"});
  EXPECT_EQ(blocked.exitCode, 254);
  EXPECT_EQ(blocked.out, kBanner +
                             "ERROR: unable to draw ring.graph: Unable to open 3D model "
                             "ring.graph.glb for writing (" +
                             systemReason(EISDIR) + ").\n");
  EXPECT_TRUE(fs::is_empty(dir_ / "ring.graph.glb"));
}

TEST_F(GltfCommandTest, SaveGltfShowsWhatTheConversionTookOut) {
  writeFile(dir_ / "map.pwf", repairedPwf());
  ProcessResult result = run({"--save-gltf", "-C", "map.pwf"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(result.out.find("map.graph: File saved (6 nodes).\n"), std::string::npos) << result.out;
  expectValid("map.graph.glb");
  const std::map<std::string, int> faces = facesByMesh("map.graph.glb");
  if (faces.empty()) return;
  int nodeFaces = 0;
  for (const char* part : {"camp nodes", "crouch nodes", "keep-pair nodes", "nodes"}) {
    nodeFaces += faces.count(part) ? faces.at(part) : 0;
  }
  EXPECT_EQ(nodeFaces, 6 * 8) << "the saved graph's six nodes";
  EXPECT_EQ(faces.at("removed links"), 2) << "0 -> 2 and 2 -> 0";
  EXPECT_EQ(faces.at("deleted nodes"), 3) << "one cross of three lines";
}

TEST_F(GltfCommandTest, ConversionWhoseModelFailsCountsTheGraphSavedAndFailsTheFile) {
  fs::create_directory(dir_ / "maps");
  writeFile(dir_ / "maps/a.pwf", repairedPwf());
  writeFile(dir_ / "maps/b.pwf", fixture::pwfFileBytes(fixture::ring(6)));
  fs::create_directories(dir_ / "maps/graph/b.graph.glb");
  ProcessResult result = run({"--save-gltf", "--save-svg", "-C", "maps"});
  EXPECT_EQ(result.exitCode, 254) << "the model is part of the file";
  EXPECT_NE(result.out.find("b.graph: Unable to open 3D model b.graph.glb for writing (" +
                            systemReason(EISDIR) + ").\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("Saved: 2\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Failed: 1\n"), std::string::npos) << result.out;
  EXPECT_TRUE(fs::is_regular_file(dir_ / "maps/graph/a.graph.glb"));
  EXPECT_TRUE(fs::is_regular_file(dir_ / "maps/graph/b.graph.svg"));
  expectValid("maps/graph/a.graph.glb");
}

// Coordinates a damaged or hostile file may hold: each model must still be
// a valid file, leaving out what cannot be placed.
TEST_F(GltfCommandTest, HostileCoordinatesMakeValidModels) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    std::vector<Vec3> positions;  // of the first nodes of a 6-node ring
    int shownNodes;
    int shownLinks;  // as assimp reads them
  } cases[] = {
      {"nan.graph", {{nan, 0, 0}}, 5, 4},
      {"infinite.graph", {{0, inf, 0}, {0, 0, -inf}}, 4, 3},
      {"huge.graph", {{FLT_MAX, -FLT_MAX, FLT_MAX}, {-FLT_MAX, FLT_MAX, -FLT_MAX}}, 6, 6},
      {"one-point.graph", std::vector<Vec3>(6, Vec3{7, 7, 7}), 6, 0},
      {"all-nan.graph", std::vector<Vec3>(6, Vec3{nan, nan, nan}), 0, 0},
  };
  for (const auto& c : cases) {
    std::vector<Node> nodes = fixture::ring(6);
    for (size_t i = 0; i < c.positions.size(); ++i) nodes[i].origin = c.positions[i];
    writeFile(dir_ / c.name, fixture::graphFileBytes(nodes, "x"));
    ProcessResult result = run({"-G", c.name});
    EXPECT_EQ(result.exitCode, 0) << c.name << result.out;
    const std::string model = std::string(c.name) + ".glb";
    expectValid(model);
    if (c.shownNodes == 0) continue;  // assimp refuses a scene without meshes
    const std::map<std::string, int> faces = facesByMesh(model);
    if (faces.empty()) continue;
    EXPECT_EQ(faces.at("nodes"), c.shownNodes * 8) << c.name;
    EXPECT_EQ(faces.count("links") ? faces.at("links") : 0, c.shownLinks) << c.name;
  }
}

}  // namespace
