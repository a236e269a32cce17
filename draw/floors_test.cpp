#include "draw/floors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

std::vector<Node> nodesAt(const std::vector<float>& heights) {
  std::vector<Node> nodes(heights.size());
  for (size_t i = 0; i < heights.size(); ++i) {
    nodes[i].number = static_cast<int32_t>(i);
    nodes[i].origin = {static_cast<float>(i % 7) * 64.0f, static_cast<float>(i / 7) * 64.0f,
                       heights[i]};
  }
  return nodes;
}

std::vector<float> repeated(float z, size_t count) { return std::vector<float>(count, z); }

std::vector<float> joined(std::vector<std::vector<float>> parts) {
  std::vector<float> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct FloorCase {
  const char* name;
  std::vector<float> heights;
  std::vector<std::pair<float, float>> floors;  // low, high
  std::vector<int> floorOfNode;
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kHuge = 3.0e38f;

TEST(FindFloors, GroupsNodesByHeight) {
  const FloorCase cases[] = {
      {"one flat floor", repeated(36, 5), {{36, 36}}, {0, 0, 0, 0, 0}},
      {"all at one point", repeated(0, 4), {{0, 0}}, {0, 0, 0, 0}},
      // Too few nodes anywhere to make a floor: the level is one floor.
      {"scattered", {0, 100, 200}, {{0, 200}}, {0, 0, 0}},
      // An uneven floor stays one floor.
      {"uneven floor", {0, 8, 16, 24, 32, 40, 0, 8, 16}, {{0, 40}}, std::vector<int>(9, 0)},
      // The steps between two storeys join the nearer one.
      {"stairs between storeys",
       joined({repeated(0, 4), {40, 80, 120, 160}, repeated(200, 4)}),
       {{0, 80}, {120, 200}},
       {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}},
      // Floors come from the lowest up whatever the order of the nodes.
      {"three storeys, unsorted",
       joined({repeated(300, 3), repeated(-100, 3), repeated(100, 3)}),
       {{-100, -100}, {100, 100}, {300, 300}},
       {2, 2, 2, 0, 0, 0, 1, 1, 1}},
      // A height halfway between two floors goes to the lower one.
      {"tie",
       joined({repeated(0, 3), {100}, repeated(200, 3)}),
       {{0, 100}, {200, 200}},
       {0, 0, 0, 0, 1, 1, 1}},
      // Heights that are not finite join the lowest floor and widen nothing.
      {"not finite",
       joined({repeated(200, 3), {kNaN, kInf, -kInf}, repeated(0, 3)}),
       {{0, 0}, {200, 200}},
       {1, 1, 1, 0, 0, 0, 0, 0, 0}},
      {"nothing finite", {kNaN, kInf}, {{0, 0}}, {0, 0}},
      {"huge", joined({repeated(0, 3), {kHuge, -kHuge}}), {{-kHuge, kHuge}}, {0, 0, 0, 0, 0}},
  };
  for (const FloorCase& c : cases) {
    const FloorSplit split = findFloors(nodesAt(c.heights));
    ASSERT_EQ(split.floors.size(), c.floors.size()) << c.name;
    for (size_t f = 0; f < c.floors.size(); ++f) {
      EXPECT_EQ(split.floors[f].low, c.floors[f].first) << c.name << " floor " << f;
      EXPECT_EQ(split.floors[f].high, c.floors[f].second) << c.name << " floor " << f;
    }
    EXPECT_EQ(split.floorOfNode, c.floorOfNode) << c.name;
  }
}

TEST(FindFloors, NoNodesNoFloors) {
  const FloorSplit split = findFloors({});
  EXPECT_TRUE(split.floors.empty());
  EXPECT_TRUE(split.floorOfNode.empty());
}

// In a big level a floor needs a share of the nodes: a long ramp of single
// nodes between two storeys is no floor of its own.
TEST(FindFloors, LongRampBetweenBigStoreysIsNoFloor) {
  std::vector<float> ramp;
  for (int step = 1; step < 20; ++step) ramp.push_back(static_cast<float>(step) * 16.0f);
  const FloorSplit split =
      findFloors(nodesAt(joined({repeated(0, 200), ramp, repeated(320, 200)})));
  ASSERT_EQ(split.floors.size(), 2u);
  EXPECT_EQ(split.floors[0].high, 160.0f);
  EXPECT_EQ(split.floors[1].low, 176.0f);
}

}  // namespace
