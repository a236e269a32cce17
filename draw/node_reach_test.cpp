/*
 * Checks cutOffNodes on small graphs built from (from, to) link lists, each case listing the nodes
 * a picture marks as cut off, and checks that an empty array gives an empty result.
 */
#include "draw/node_reach.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/graph_generator.h"

namespace {

using bench::nodesWithLinks;

struct CutOffCase {
  const char* name;
  std::vector<Node> nodes;
  std::vector<bool> cutOff;
};

TEST(CutOffNodes, MarksUnreachableTrappedAndDeadEndNodes) {
  // In the last case node 0 is marked too: its only link comes in from node 1, so it is a dead end
  // even though it counts as reaching itself.
  const CutOffCase cases[] = {
      {"ring", nodesWithLinks(3, {{0, 1}, {1, 2}, {2, 0}}), {false, false, false}},
      {"lone node", nodesWithLinks(1, {}), {true}},
      {"dead end", nodesWithLinks(2, {{0, 1}}), {false, true}},
      {"never reached", nodesWithLinks(3, {{0, 1}, {1, 0}, {2, 0}}), {false, false, true}},
      // Reached from node 0, but no way back to it.
      {"trap", nodesWithLinks(3, {{0, 1}, {1, 2}, {2, 1}}), {false, true, true}},
      // Links to itself or out of the array lead nowhere.
      {"only bad links", nodesWithLinks(3, {{0, 1}, {1, 0}, {2, 2}, {2, 7}, {2, -2}, {0, 2}}),
       {false, false, true}},
      {"node 0 leads nowhere", nodesWithLinks(2, {{1, 0}}), {true, true}},
  };
  for (const CutOffCase& c : cases) {
    EXPECT_EQ(cutOffNodes(c.nodes), c.cutOff) << c.name;
  }
  EXPECT_TRUE(cutOffNodes({}).empty());
}

}  // namespace
