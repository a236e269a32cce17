#include "draw/svg_panels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// `count` nodes of a floor at height z, on a row of 128-unit squares from x.
void addFloor(std::vector<Node>& nodes, float x, float z, int count) {
  for (int i = 0; i < count; ++i) {
    Node node;
    node.origin = {x + 128.0f * static_cast<float>(i), 0.0f, z};
    nodes.push_back(node);
  }
}

TEST(PanelsOfFloors, FloorsOverEachOtherGetPanelsOfTheirOwn) {
  const struct {
    const char* name;
    std::vector<float> floorX;  // where each floor's row starts; heights 0, 300, 600
    int nodesPerFloor;
    std::vector<std::vector<int>> panels;
  } cases[] = {
      {"beside each other", {0.0f, 1000.0f}, 3, {{0, 1}}},
      {"one over the other", {0.0f, 0.0f}, 3, {{0}, {1}}},
      // One square of three in common: a stair foot, not a storey.
      {"touching at one square", {0.0f, 256.0f}, 3, {{0, 1}}},
      {"two squares of three", {0.0f, 128.0f}, 3, {{0}, {1}}},
      // Two squares of thirty are less than a tenth: a landing, not a storey.
      {"two squares of thirty", {0.0f, 28 * 128.0f}, 30, {{0, 1}}},
      // The third floor hides the first only, so it shares the second's panel.
      {"three storeys, two stacked", {0.0f, 1000.0f, 0.0f}, 3, {{0, 1}, {2}}},
  };
  for (const auto& c : cases) {
    std::vector<Node> nodes;
    for (size_t f = 0; f < c.floorX.size(); ++f) {
      addFloor(nodes, c.floorX[f], 300.0f * static_cast<float>(f), c.nodesPerFloor);
    }
    const FloorSplit split = findFloors(nodes);
    ASSERT_EQ(split.floors.size(), c.floorX.size()) << c.name;
    EXPECT_EQ(panelsOfFloors(nodes, split), c.panels) << c.name;
  }
}

TEST(PanelsOfFloors, AHeightBelongsToTheNearestFloor) {
  FloorSplit split;
  split.floors = {{0.0f, 40.0f}, {200.0f, 260.0f}};
  EXPECT_EQ(floorOfHeight(split, -500.0f), 0);
  EXPECT_EQ(floorOfHeight(split, 40.0f), 0);
  EXPECT_EQ(floorOfHeight(split, 120.0f), 0) << "halfway: the lower floor";
  EXPECT_EQ(floorOfHeight(split, 121.0f), 1);
  EXPECT_EQ(floorOfHeight(split, 1e6f), 1);
}

}  // namespace
