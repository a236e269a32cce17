#include "draw/node_reach.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "tests/support/graph_generator.h"

namespace {

// `count` nodes whose links are the given (from, to) pairs, in slot order.
std::vector<Node> withLinks(int count, std::initializer_list<std::pair<int, int>> links) {
  std::vector<Node> nodes = bench::unlinkedNodes(static_cast<size_t>(count));
  std::vector<int> used(static_cast<size_t>(count), 0);
  for (const auto& [from, to] : links) {
    nodes[static_cast<size_t>(from)].links[used[static_cast<size_t>(from)]++].index =
        static_cast<int16_t>(to);
  }
  return nodes;
}

struct CutOffCase {
  const char* name;
  std::vector<Node> nodes;
  std::vector<bool> cutOff;
};

TEST(CutOffNodes, MarksUnreachableTrappedAndDeadEndNodes) {
  const CutOffCase cases[] = {
      {"ring", withLinks(3, {{0, 1}, {1, 2}, {2, 0}}), {false, false, false}},
      {"lone node", withLinks(1, {}), {true}},
      {"dead end", withLinks(2, {{0, 1}}), {false, true}},
      {"never reached", withLinks(3, {{0, 1}, {1, 0}, {2, 0}}), {false, false, true}},
      // Reached from node 0, but no way back to it.
      {"trap", withLinks(3, {{0, 1}, {1, 2}, {2, 1}}), {false, true, true}},
      // Links to itself or out of the array lead nowhere.
      {"only bad links", withLinks(3, {{0, 1}, {1, 0}, {2, 2}, {2, 7}, {2, -2}, {0, 2}}),
       {false, false, true}},
      {"node 0 leads nowhere", withLinks(2, {{1, 0}}), {true, true}},
  };
  for (const CutOffCase& c : cases) {
    EXPECT_EQ(cutOffNodes(c.nodes), c.cutOff) << c.name;
  }
  EXPECT_TRUE(cutOffNodes({}).empty());
}

}  // namespace
