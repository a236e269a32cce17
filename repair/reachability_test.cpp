#include "repair/reachability.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/support/graph_generator.h"

namespace {

// `count` nodes whose links are the given (from, to) pairs, in slot order.
std::vector<Node> linked(int count, std::initializer_list<std::pair<int, int>> links) {
  std::vector<Node> nodes = bench::unlinkedNodes(static_cast<size_t>(count));
  std::vector<int> used(static_cast<size_t>(count), 0);
  for (const auto& [from, to] : links) {
    nodes[static_cast<size_t>(from)].links[used[static_cast<size_t>(from)]++].index =
        static_cast<int16_t>(to);
  }
  return nodes;
}

struct ReachCase {
  const char* name;
  std::vector<Node> nodes;
  std::vector<char> fromStart;
  std::vector<char> toStart;
};

TEST(Reachability, FollowsLinksForwardFromNodeZeroAndBackwardToIt) {
  const ReachCase cases[] = {
      {"lone node", linked(1, {}), {1}, {1}},
      {"one way out", linked(2, {{0, 1}}), {1, 1}, {1, 0}},
      {"one way in", linked(2, {{1, 0}}), {1, 0}, {1, 1}},
      {"chain", linked(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}), {1, 1, 1, 1}, {1, 1, 1, 1}},
      // The first slots of node 2 are empty or lead outside the array.
      {"gaps and bad links", linked(3, {{0, 2}, {2, 3}, {2, -2}, {2, 1}, {1, 0}}),
       {1, 1, 1}, {1, 1, 1}},
      {"separate pair", linked(4, {{0, 1}, {1, 0}, {2, 3}, {3, 2}}), {1, 1, 0, 0},
       {1, 1, 0, 0}},
  };
  for (const ReachCase& c : cases) {
    EXPECT_EQ(reachedFromStart(c.nodes), c.fromStart) << c.name;
    EXPECT_EQ(reachingStart(c.nodes), c.toStart) << c.name;
  }
}

}  // namespace
