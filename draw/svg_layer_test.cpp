#include "draw/svg_layer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Node 0 on floor 0 and node 1 on floor 1 of this panel; node 2's floor is
// drawn on another panel.
TEST(SvgLayer, ALineBelongsToTheFloorOfItsFirstEndOnThePanel) {
  const std::vector<int> floorOnPanel = {0, 1, -1};
  const SvgLayer ground{floorOnPanel, 0};
  const SvgLayer upper{floorOnPanel, 1};
  EXPECT_TRUE(ground.holds(0));
  EXPECT_FALSE(ground.holds(1));
  EXPECT_FALSE(ground.holds(2));
  EXPECT_FALSE(ground.holds(-1));
  const struct {
    int a, b;
    bool ground, upper;
  } lines[] = {
      {0, 1, true, false},   // the first end decides
      {1, 0, false, true},
      {2, 0, true, false},   // the first end is on another panel: the second decides
      {2, 1, false, true},
      {2, 2, false, false},  // both ends elsewhere: not on this panel
      {7, 0, true, false},   // an end outside the array counts as elsewhere
  };
  for (const auto& line : lines) {
    EXPECT_EQ(ground.owns(line.a, line.b), line.ground) << line.a << "-" << line.b;
    EXPECT_EQ(upper.owns(line.a, line.b), line.upper) << line.a << "-" << line.b;
  }
}

}  // namespace
