/*
 * Checks the map generator end to end. The same seed must give byte-identical nodes and files, and
 * clean maps must pass the consistency check and fit their own geometry. Each injected kind of
 * fault must be reported and mended in its own way, and the number of faults decides whether the
 * repair succeeds. The converter, run as a separate process, must save generated PWF files or give
 * up on them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "examples/generate/map_builder.h"
#include "examples/generate/map_check.h"
#include "examples/generate/map_damage.h"
#include "examples/generate/map_files.h"
#include "tests/support/process.h"
#include "tests/support/temp_dir.h"

namespace {

using mapgen::CheckOutcome;
using mapgen::DamageCounts;

// One generated map: its node count and the seed that fixes its layout.
struct Size {
  int nodes;
  uint64_t seed;
};

// From the smallest map to the largest graph; PWF files stop at 1024 nodes.
const Size kSizes[] = {{50, 1}, {97, 5}, {333, 7}, {1024, 2}, {2048, 3}};

// The raw memory of every Node, so two maps compare equal only when all their bytes match.
std::string bytesOf(const std::vector<Node>& nodes) {
  return std::string(reinterpret_cast<const char*>(nodes.data()), nodes.size() * sizeof(Node));
}

// The first link slot of node that points at target, or null; it tells two-way links from one-way
// drops.
const Link* linkTo(const Node& node, int target) {
  for (const Link& link : node.links) {
    if (link.index == target) return &link;
  }
  return nullptr;
}

TEST(MapGenerator, SameSeedGivesSameFiles) {
  TempDir dir;
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.nodes);
    std::vector<Node> map = mapgen::generateMap(size.nodes, size.seed);
    EXPECT_EQ(bytesOf(map), bytesOf(mapgen::generateMap(size.nodes, size.seed)));
    // A different seed must change the map, so the equality check above cannot pass through
    // constant output.
    EXPECT_NE(bytesOf(map), bytesOf(mapgen::generateMap(size.nodes, size.seed + 1)));
    // Two saves of one map under different names must give equal files, so the graph saver adds
    // nothing that varies between runs.
    for (const char* name : {"a.graph", "b.graph"}) {
      ASSERT_TRUE(mapgen::writeGraphFile(dir.str(), name, map, "Tester"));
    }
    EXPECT_EQ(readFile(dir / "a.graph"), readFile(dir / "b.graph"));
    // Maps larger than kMaxPwfNodes fit only graph files, so the 2048-node size skips the PWF
    // half.
    if (size.nodes > kMaxPwfNodes) continue;
    std::vector<Node> damaged = map;
    mapgen::damageMap(damaged, 12, size.seed);
    for (const char* name : {"a.pwf", "b.pwf"}) {
      // Each PWF file comes from a fresh generation and damage run, so equal files show that
      // damageMap is also repeatable for a seed.
      std::vector<Node> again = mapgen::generateMap(size.nodes, size.seed);
      mapgen::damageMap(again, 12, size.seed);
      ASSERT_TRUE(mapgen::writePwfFile((dir / name).string(), again, "map", "Tester"));
    }
    EXPECT_EQ(readFile(dir / "a.pwf"), readFile(dir / "b.pwf"));
    // The header is 80 bytes (8 magic, 4 version, 4 count, 32 name, 32 author) and each record is
    // 204 bytes; 50 nodes give 80 + 10200 = 10280 bytes.
    EXPECT_EQ(readFile(dir / "a.pwf").size(), 80u + 204u * static_cast<size_t>(size.nodes));
  }
}

// Consistent, and shaped like a map: floors at two or three heights, links as
// long as the hops they make, two-way except the drops from ledges, which run
// downwards only.
TEST(MapGenerator, CleanMapsPassTheCheckAndFitTheirGeometry) {
  // These counts sum over all sizes, so crouch and camp nodes need only appear somewhere across
  // the five maps.
  int crouching = 0;
  int camping = 0;
  for (const Size& size : kSizes) {
    SCOPED_TRACE(size.nodes);
    std::vector<Node> map = mapgen::generateMap(size.nodes, size.seed);
    ASSERT_EQ(map.size(), static_cast<size_t>(size.nodes));
    CheckOutcome check = mapgen::checkMap(map, false);
    EXPECT_TRUE(check.consistent);
    EXPECT_EQ(check.passes, 1);
    EXPECT_TRUE(check.messages.empty());

    std::set<float> heights;
    int drops = 0;
    for (size_t position = 0; position < map.size(); ++position) {
      const Node& node = map[position];
      crouching += (node.flags & NodeFlag::Crouch) ? 1 : 0;
      camping += (node.flags & NodeFlag::Camp) ? 1 : 0;
      for (const Link& link : node.links) {
        if (link.index == kInvalidIndex) continue;
        const Node& target = map[static_cast<size_t>(link.index)];
        float dx = target.origin.x - node.origin.x;
        float dy = target.origin.y - node.origin.y;
        float dz = target.origin.z - node.origin.z;
        // A stored distance is the rounded Euclidean hop length: dx = 3, dy = 4, dz = 0 gives 5.
        EXPECT_EQ(link.distance, std::lround(std::sqrt(dx * dx + dy * dy + dz * dz)));
        EXPECT_LE(link.distance, 400);
        // A link with no link back is a one-way drop, which must fall at least 128 units and carry
        // the Keep flag.
        if (linkTo(target, static_cast<int>(position)) == nullptr) {
          ++drops;
          EXPECT_LE(dz, -128.0f) << "a one-way link drops from a ledge";
          EXPECT_TRUE(link.flags & LinkFlag::Keep);
        }
      }
      // Only nodes with a positive radius count as floor heights.
      if (node.radius > 0.0f) heights.insert(node.origin.z);
    }
    EXPECT_GE(drops, 1);
    // Room floors and corridor landings; slopes add heights in between.
    EXPECT_GE(heights.size(), 2u);
  }
  EXPECT_GT(crouching, 0);
  EXPECT_GT(camping, 0);
}

// One kind of fault at a time: the check names it first, and the repair mends
// each in one pass, deleting only the nodes that lost their links.
TEST(MapGenerator, EachKindOfFaultFailsTheCheckItsOwnWay) {
  struct Case {
    DamageCounts faults;
    const char* finding;
  };
  // Each case sets one of the four DamageCounts fields and pairs it with the text that the check
  // reports; the mixed case only checks that a single message comes back.
  const Case cases[] = {
      // Stale links sit in spare slots behind the used ones.
      {{3, 0, 0, 0}, " out of Range!"},
      {{0, 3, 0, 0}, " path differs from index "},
      {{0, 0, 3, 0}, "Path broken from Waypoint #"},
      {{0, 0, 0, 3}, " isn't connected with any other Waypoint!"},
      {{5, 5, 5, 5}, nullptr},
  };
  for (const Size& size : kSizes) {
    for (const Case& test : cases) {
      SCOPED_TRACE(std::to_string(size.nodes) + " nodes, finding " +
                   (test.finding ? test.finding : "mixed"));
      std::vector<Node> map = mapgen::generateMap(size.nodes, size.seed);
      DamageCounts done = mapgen::damageMap(map, test.faults, size.seed);
      ASSERT_EQ(done.total(), test.faults.total());
      CheckOutcome check = mapgen::checkMap(map, false);
      EXPECT_FALSE(check.consistent);
      // Without repair the check is expected to stop at its first finding, so exactly one message
      // comes back.
      ASSERT_EQ(check.messages.size(), 1u);
      if (test.finding) {
        EXPECT_NE(check.messages[0].find(test.finding), std::string::npos) << check.messages[0];
      }
      CheckOutcome repair = mapgen::checkMap(map, true);
      EXPECT_TRUE(repair.consistent);
      // The repair mends one fault per pass and then needs one clean pass; 12 faults give 13
      // passes.
      EXPECT_EQ(repair.passes, done.total() + 1);
      // Nodes left without links are deleted, so the survivors number the generated count minus
      // nodesLost().
      EXPECT_EQ(repair.nodes.size(), static_cast<size_t>(size.nodes - done.nodesLost()));
    }
  }
}

// The repair gives up after 65 passes: a map with more faults than that is
// broken beyond repair, however sound the rest of it is.
TEST(MapGenerator, ShareOfBrokenLinksDecidesWhetherTheRepairSucceeds) {
  std::vector<Node> map = mapgen::generateMap(600, 9);
  int used = 0;
  for (const Node& node : map) {
    for (const Link& link : node.links) used += link.index != kInvalidIndex ? 1 : 0;
  }
  // faultsForShare takes a percentage of the used link slots, rounded. A share of 1.0 gives used /
  // 100, a tiny positive share still gives one fault, and zero gives none.
  EXPECT_EQ(mapgen::faultsForShare(map, 1.0), static_cast<int>(std::lround(used / 100.0)));
  EXPECT_EQ(mapgen::faultsForShare(map, 0.001), 1);
  EXPECT_EQ(mapgen::faultsForShare(map, 0.0), 0);

  std::vector<Node> light = map;
  DamageCounts few = mapgen::damageMap(light, 40, 9);
  EXPECT_EQ(few.total(), 40);
  // Of the 40 faults, ten are out-of-range links.
  EXPECT_EQ(few.outOfRange, 10);
  EXPECT_TRUE(mapgen::checkMap(light, true).consistent);

  std::vector<Node> heavy = map;
  EXPECT_EQ(mapgen::damageMap(heavy, 80, 9).total(), 80);
  // At 80 faults the repair needs more passes than it is allowed, so the map stays inconsistent.
  EXPECT_FALSE(mapgen::checkMap(heavy, true).consistent);
}

// The whole conversion, thinning included, on PWF files of the generator.
TEST(MapGenerator, ConversionSavesCleanAndRepairableMapsAndGivesUpOnBrokenOnes) {
  struct Case {
    int nodes;
    uint64_t seed;
    int faults;
    std::string outcome;
    int exitCode;
  };
  // A clean map saves with the plain message, and a repairable one reports the node count left
  // after the repair. The 300-node map with 90 faults is given up on with exit code 254.
  const Case cases[] = {
      {1024, 2, 0, "m.graph: File saved.\n", 0},
      {1024, 2, 40, "m.graph: File saved (1024 nodes).\n", 0},
      {300, 4, 90,
       "m.graph: Broken PWF, unable to fix. (m.pwf: the repair ran out of check passes)\n", 254},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.faults);
    TempDir dir;
    std::vector<Node> map = mapgen::generateMap(test.nodes, test.seed);
    DamageCounts done = mapgen::damageMap(map, test.faults, test.seed);
    ASSERT_TRUE(mapgen::writePwfFile((dir / "m.pwf").string(), map, "m", "Tester"));
    std::string expected = test.outcome;
    size_t count = expected.find("(1024 nodes)");
    if (count != std::string::npos) {
      // The four characters after the parenthesis are exactly "1024"; they become the surviving
      // count, so losing 3 nodes gives "(1021 nodes)".
      expected.replace(count + 1, 4, std::to_string(test.nodes - done.nodesLost()));
    }
    // The converter runs inside the temporary directory on a relative name, so its output names
    // m.pwf and m.graph as the expected text does.
    ProcessResult run = runNodix({"-C", "m.pwf"}, dir.str());
    EXPECT_EQ(run.exitCode, test.exitCode);
    EXPECT_NE(run.out.find(expected), std::string::npos) << run.out;
  }
}

}  // namespace
