/*
 * One table of small graphs checks both searches side by side: each case lists, per node, whether
 * node 0 reaches it and whether it reaches node 0.
 */
#include "repair/reachability.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/graph_generator.h"

namespace {

using bench::nodesWithLinks;

struct ReachCase {
  const char* name;
  std::vector<Node> nodes;
  std::vector<char> fromStart;
  std::vector<char> toStart;
};

TEST(Reachability, FollowsLinksForwardFromNodeZeroAndBackwardToIt) {
  // In "gaps and bad links" the cycle 0→2→1→0 joins all three nodes both ways, while targets 3 and
  // -2 lie outside the three-node array and are skipped.
  const ReachCase cases[] = {
      {"lone node", nodesWithLinks(1, {}), {1}, {1}},
      {"one way out", nodesWithLinks(2, {{0, 1}}), {1, 1}, {1, 0}},
      {"one way in", nodesWithLinks(2, {{1, 0}}), {1, 0}, {1, 1}},
      {"chain", nodesWithLinks(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}}), {1, 1, 1, 1}, {1, 1, 1, 1}},
      // The first slots of node 2 are empty or lead outside the array.
      {"gaps and bad links",
       nodesWithLinks(3, {{0, 2}, {2, 3}, {2, -2}, {2, 1}, {1, 0}}),
       {1, 1, 1},
       {1, 1, 1}},
      {"separate pair",
       nodesWithLinks(4, {{0, 1}, {1, 0}, {2, 3}, {3, 2}}),
       {1, 1, 0, 0},
       {1, 1, 0, 0}},
  };
  for (const ReachCase& c : cases) {
    EXPECT_EQ(reachedFromStart(c.nodes), c.fromStart) << c.name;
    EXPECT_EQ(reachingStart(c.nodes), c.toStart) << c.name;
  }
}

}  // namespace
