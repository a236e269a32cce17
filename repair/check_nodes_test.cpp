#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/diagnostics.h"
#include "repair/check_nodes.h"

namespace {

using Lines = std::vector<std::string>;
using Edge = std::pair<int, int>;

// Nodes numbered by position, all slots empty, then the edges filled into the
// slots of their source in the order given.
std::vector<Node> makeGraph(int count, const std::vector<Edge>& edges) {
  std::vector<Node> nodes(static_cast<size_t>(count));
  for (int position = 0; position < count; ++position) {
    Node& node = nodes[static_cast<size_t>(position)];
    node.number = position;
    node.origin.x = static_cast<float>(position) * 10.0f;
    for (Link& link : node.links) {
      link = emptyLink();
    }
  }
  for (const Edge& edge : edges) {
    for (Link& link : nodes[static_cast<size_t>(edge.first)].links) {
      if (link.index == kInvalidIndex) {
        link.index = static_cast<int16_t>(edge.second);
        link.distance = 100;
        link.flags = 0x02;
        link.velocity.x = 1.5f;
        break;
      }
    }
  }
  return nodes;
}

// A ring 0 -> 1 -> ... -> count-1 -> 0.
std::vector<Node> makeRing(int count) {
  std::vector<Edge> edges;
  for (int position = 0; position < count; ++position) {
    edges.push_back({position, (position + 1) % count});
  }
  return makeGraph(count, edges);
}

bool isEmptyLink(const Link& link) {
  Link empty = emptyLink();
  return std::memcmp(&link, &empty, sizeof(Link)) == 0;
}

std::vector<int> indicesOf(const Node& node) {
  std::vector<int> indices;
  for (const Link& link : node.links) {
    indices.push_back(link.index);
  }
  return indices;
}

class CheckNodesTest : public ::testing::Test {
 protected:
  // The diagnostics as "(LEVEL): message".
  Lines logged() const {
    Lines lines;
    for (const Diagnostic& entry : log.entries()) {
      lines.push_back("(" + entry.level + "): " + entry.message);
    }
    return lines;
  }

  Graph graph;
  DiagnosticList log;
  RepairSession session{log};
};

TEST_F(CheckNodesTest, ConsistentGraphsPassInOnePassWithoutMessages) {
  const std::vector<std::vector<Node>> graphs = {
      makeGraph(2, {{0, 1}, {1, 0}}),
      makeRing(5),
      // Node 3 is reached only through node 2, and node 2 gets back only through 3.
      makeGraph(4, {{0, 1}, {1, 0}, {0, 2}, {2, 3}, {3, 0}}),
  };
  for (bool repair : {false, true}) {
    for (const std::vector<Node>& nodes : graphs) {
      graph.nodes = nodes;
      session.checkPasses = 0;
      EXPECT_TRUE(checkNodes(graph, repair, session)) << nodes.size() << " nodes, repair " << repair;
      EXPECT_EQ(session.checkPasses, 1);
      EXPECT_EQ(0, std::memcmp(graph.nodes.data(), nodes.data(), nodes.size() * sizeof(Node)));
    }
  }
  EXPECT_EQ(logged(), Lines{});
}

TEST_F(CheckNodesTest, EmptyArrayAnswersFalseSilentlyWithoutAPass) {
  for (bool repair : {false, true}) {
    EXPECT_FALSE(checkNodes(graph, repair, session));
  }
  EXPECT_EQ(session.checkPasses, 0);
  EXPECT_EQ(logged(), Lines{});
}

TEST_F(CheckNodesTest, LoneNodeIsReportedAndRemoved) {
  graph.nodes = makeGraph(1, {});
  EXPECT_FALSE(checkNodes(graph, false, session));
  EXPECT_EQ(graph.nodes.size(), 1u);
  EXPECT_EQ(logged(), Lines{"(ERROR): Waypoint 0 isn't connected with any other Waypoint!"});

  session.checkPasses = 0;
  EXPECT_FALSE(checkNodes(graph, true, session));
  EXPECT_TRUE(graph.nodes.empty());
  // The pass after the removal finds the array empty and is not counted.
  EXPECT_EQ(session.checkPasses, 1);
  EXPECT_EQ(logged(), (Lines{"(ERROR): Waypoint 0 isn't connected with any other Waypoint!",
                             "(ERROR): Waypoint 0 isn't connected with any other Waypoint!",
                             "(INFO): Removing..."}));
}

TEST_F(CheckNodesTest, NumberThatDiffersFromPositionIsReportedAndFixed) {
  std::vector<Node> nodes = makeGraph(4, {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {3, 3}});
  nodes[3].number = 5;

  graph.nodes = nodes;
  EXPECT_FALSE(checkNodes(graph, false, session));
  EXPECT_EQ(graph.nodes[3].number, 5);
  // The check stops at the first finding: the self link of node 3 goes unreported.
  EXPECT_EQ(logged(), Lines{"(ERROR): Waypoint 5 path differs from index 3!"});

  session.checkPasses = 0;
  EXPECT_TRUE(checkNodes(graph, true, session));
  EXPECT_EQ(graph.nodes[3].number, 3);
  EXPECT_EQ(indicesOf(graph.nodes[3]), (std::vector<int>{0, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(session.checkPasses, 3);
  EXPECT_EQ(logged(), (Lines{"(ERROR): Waypoint 5 path differs from index 3!",
                             "(ERROR): Waypoint 5 path differs from index 3!",
                             "(INFO): Fixing...",
                             "(ERROR): Waypoint 3 - Pathindex 3 points to itself!",
                             "(INFO): Clearing..."}));
}

// Each case: links of node 0 in a graph of three nodes 0 <-> 1 <-> 2, the
// message, and the slot the repair clears.
struct LinkCase {
  const char* name;
  std::vector<int> slots;
  const char* message;
  int clearedSlot;
};

TEST_F(CheckNodesTest, OffendingLinksAreReportedAndCleared) {
  const LinkCase cases[] = {
      {"index -2 first", {-2, 1}, "Waypoint 0 connected with invalid Waypoint #-2!", 0},
      {"count as first", {-1, -1, 3, 1}, "Waypoint 0 connected with invalid Waypoint #3!", 2},
      {"large first", {32767, 1}, "Waypoint 0 connected with invalid Waypoint #32767!", 0},
      {"later out of range", {1, -1, 3}, "Waypoint 0 - Pathindex 3 out of Range!", 2},
      {"later negative", {1, -5}, "Waypoint 0 - Pathindex -5 out of Range!", 1},
      {"self first", {0, 1}, "Waypoint 0 - Pathindex 0 points to itself!", 0},
      {"self before range", {1, 0, 7}, "Waypoint 0 - Pathindex 0 points to itself!", 1},
      {"range before self", {1, 9, 0}, "Waypoint 0 - Pathindex 9 out of Range!", 1},
  };
  for (const LinkCase& entry : cases) {
    SCOPED_TRACE(entry.name);
    std::vector<Node> nodes = makeGraph(3, {{1, 0}, {1, 2}, {2, 1}});
    for (size_t slot = 0; slot < entry.slots.size(); ++slot) {
      Link& link = nodes[0].links[slot];
      link.index = static_cast<int16_t>(entry.slots[slot]);
      if (link.index == kInvalidIndex) {
        continue;
      }
      link.distance = 50;
      link.flags = 0x01;
      link.velocity = {1.0f, 2.0f, 3.0f};
    }

    graph.nodes = nodes;
    session.checkPasses = 0;
    const size_t repairedBefore = session.repairedLinks().size();
    EXPECT_FALSE(checkNodes(graph, false, session));
    EXPECT_EQ(session.repairedLinks().size(), repairedBefore) << "a check alone mends nothing";
    EXPECT_EQ(logged(), Lines{std::string("(ERROR): ") + entry.message});
    EXPECT_EQ(0, std::memcmp(graph.nodes.data(), nodes.data(), nodes.size() * sizeof(Node)));

    // The repair clears that slot and starts over; a second bad slot of the
    // same node goes in the next pass. The links to node 1 keep all their data.
    session.checkPasses = 0;
    EXPECT_TRUE(checkNodes(graph, true, session));
    Lines lines = logged();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], std::string("(ERROR): ") + entry.message);
    EXPECT_EQ(lines[2], "(INFO): Clearing...");
    EXPECT_TRUE(isEmptyLink(graph.nodes[0].links[entry.clearedSlot]));
    // The session keeps what the link held, for the pictures.
    ASSERT_GT(session.repairedLinks().size(), repairedBefore);
    const RepairedLink& repaired = session.repairedLinks()[repairedBefore];
    EXPECT_EQ(repaired.from, 0);
    EXPECT_EQ(repaired.target, entry.slots[static_cast<size_t>(entry.clearedSlot)]);
    EXPECT_EQ(repaired.toItself, repaired.target == 0);
    for (size_t slot = 0; slot < 8; ++slot) {
      const Link& link = graph.nodes[0].links[slot];
      if (link.index == 1) {
        EXPECT_EQ(0, std::memcmp(&link, &nodes[0].links[slot], sizeof(Link)));
      } else {
        EXPECT_TRUE(isEmptyLink(link)) << "slot " << slot;
      }
    }
    EXPECT_EQ(lines.size(), 1u + 2u * static_cast<size_t>(session.checkPasses - 1));
    log.clear();
  }
}

TEST_F(CheckNodesTest, NodeWithoutLinksPassesOnlyWhenAnotherNumberLinksToIt) {
  // Node 1 has no links; the link to it comes from a node further on.
  graph.nodes = makeGraph(3, {{0, 2}, {2, 0}, {2, 1}});
  graph.nodes[1].links[0] = emptyLink();
  EXPECT_FALSE(checkNodes(graph, false, session));
  // Node 1 passes; the finding is that it cannot reach node 0.
  EXPECT_EQ(logged(), Lines{"(ERROR): Path broken from Waypoint #1 to Waypoint #0!"});

  // The only link to node 1 comes from a node that also carries number 1:
  // that does not count, and the check reports node 1 before it reaches the
  // misnumbered node.
  graph.nodes = makeGraph(3, {{0, 2}, {2, 0}, {2, 1}});
  graph.nodes[2].number = 1;
  EXPECT_FALSE(checkNodes(graph, false, session));
  EXPECT_EQ(logged().back(), "(ERROR): Waypoint 1 isn't connected with any other Waypoint!");

}

TEST_F(CheckNodesTest, ClearingAnOnlyLinkLeavesAnIsolatedNodeForTheNextPass) {
  graph.nodes = makeGraph(3, {{0, 1}, {1, 0}, {2, 2}});
  EXPECT_TRUE(checkNodes(graph, true, session));
  EXPECT_EQ(graph.nodes.size(), 2u);
  EXPECT_EQ(session.checkPasses, 3);
  EXPECT_EQ(logged(), (Lines{"(ERROR): Waypoint 2 - Pathindex 2 points to itself!",
                             "(INFO): Clearing...",
                             "(ERROR): Waypoint 2 isn't connected with any other Waypoint!",
                             "(INFO): Removing..."}));
}

TEST_F(CheckNodesTest, ThreeNodesThatCannotReachNodeZero) {
  const std::vector<Node> nodes = makeGraph(3, {{0, 1}, {1, 2}, {2, 1}});
  graph.nodes = nodes;
  EXPECT_FALSE(checkNodes(graph, false, session));
  EXPECT_EQ(logged(), Lines{"(ERROR): Path broken from Waypoint #1 to Waypoint #0!"});

  // Node 1 goes, its links are cleared and node 2 becomes node 1; the re-run
  // finds node 0 alone, removes it, then the last node, and gives up on the
  // empty array.
  graph.nodes = nodes;
  session.checkPasses = 0;
  EXPECT_FALSE(checkNodes(graph, true, session));
  EXPECT_TRUE(graph.nodes.empty());
  EXPECT_EQ(session.checkPasses, 3);
  EXPECT_EQ(logged(), (Lines{"(ERROR): Path broken from Waypoint #1 to Waypoint #0!",
                             "(ERROR): Path broken from Waypoint #1 to Waypoint #0!",
                             "(INFO): Removing...",
                             "(ERROR): Waypoint 0 isn't connected with any other Waypoint!",
                             "(INFO): Removing...",
                             "(ERROR): Waypoint 0 isn't connected with any other Waypoint!",
                             "(INFO): Removing..."}));
}

TEST_F(CheckNodesTest, ThreeNodeExampleAfterTheFirstRemoval) {
  // The state the first repair leaves: node 2 renumbered to 1, links cleared.
  graph.nodes = makeGraph(3, {{0, 1}, {1, 2}, {2, 1}});
  deleteNode(graph, 1);
  ASSERT_EQ(graph.nodes.size(), 2u);
  EXPECT_EQ(graph.nodes[1].number, 1);
  EXPECT_EQ(graph.nodes[1].origin.x, 20.0f);
  EXPECT_TRUE(isEmptyLink(graph.nodes[0].links[0]));
  EXPECT_TRUE(isEmptyLink(graph.nodes[1].links[0]));
  EXPECT_FALSE(checkNodes(graph, false, session));
  EXPECT_EQ(logged(), Lines{"(ERROR): Waypoint 0 isn't connected with any other Waypoint!"});
}

TEST_F(CheckNodesTest, NodeZeroLinkedOnlyFromARemovedNodeIsCheckedAgain) {
  // Node 0 has no link of its own and counts as linked only through node 1,
  // which it cannot reach: once node 1 goes, node 0 stands alone.
  graph.nodes = makeGraph(2, {{1, 0}});
  EXPECT_FALSE(checkNodes(graph, true, session));
  EXPECT_TRUE(graph.nodes.empty());
  EXPECT_EQ(logged(), (Lines{"(ERROR): Path broken from Waypoint #0 to Waypoint #1!",
                             "(INFO): Removing...",
                             "(ERROR): Waypoint 0 isn't connected with any other Waypoint!",
                             "(INFO): Removing..."}));
}

TEST_F(CheckNodesTest, NodeThatNodeZeroCannotReachIsRemoved) {
  // Two separate pairs: node 2 is the first node out of reach.
  graph.nodes = makeGraph(4, {{0, 1}, {1, 0}, {2, 3}, {3, 2}});
  EXPECT_FALSE(checkNodes(graph, false, session));
  EXPECT_EQ(logged(), Lines{"(ERROR): Path broken from Waypoint #0 to Waypoint #2!"});

  session.checkPasses = 0;
  EXPECT_TRUE(checkNodes(graph, true, session));
  EXPECT_EQ(graph.nodes.size(), 2u);
  EXPECT_EQ(session.checkPasses, 3);
  Lines lines = logged();
  EXPECT_EQ(Lines(lines.begin() + 1, lines.end()),
            (Lines{"(ERROR): Path broken from Waypoint #0 to Waypoint #2!", "(INFO): Removing...",
                   "(ERROR): Waypoint 2 isn't connected with any other Waypoint!",
                   "(INFO): Removing..."}));
  // Both went from position 2: first node 2, then node 3 that moved into its place.
  ASSERT_EQ(session.deletedNodes().size(), 2u);
  EXPECT_EQ(session.deletedNodes()[0].index, 2);
  EXPECT_EQ(session.deletedNodes()[0].origin.x, 20.0f);
  EXPECT_EQ(session.deletedNodes()[1].index, 2);
  EXPECT_EQ(session.deletedNodes()[1].origin.x, 30.0f);
}

TEST_F(CheckNodesTest, ReachabilityFollowsLongChainsBothWays) {
  // 0 reaches 5 only through four hops and 5 reaches 0 only through 6 and 7;
  // node 8 is reached from 0 but leads nowhere.
  graph.nodes = makeGraph(9, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 0},
                              {3, 8}, {8, 3}, {0, 8}, {2, 8}});
  EXPECT_TRUE(checkNodes(graph, false, session));

  graph.nodes[8].links[0] = emptyLink();
  EXPECT_FALSE(checkNodes(graph, false, session));
  EXPECT_EQ(logged().back(), "(ERROR): Path broken from Waypoint #8 to Waypoint #0!");

  // Without the link 6 -> 7 nodes 5 and 6 reach no further than themselves.
  graph.nodes[8].links[0].index = 3;
  graph.nodes[6].links[0] = emptyLink();
  graph.nodes[6].links[1].index = 5;
  EXPECT_FALSE(checkNodes(graph, false, session));
  EXPECT_EQ(logged().back(), "(ERROR): Path broken from Waypoint #0 to Waypoint #7!");
}

TEST_F(CheckNodesTest, RepairGivesUpAfterSixtyFivePasses) {
  std::vector<Node> nodes = makeRing(70);
  for (Node& node : nodes) {
    node.number += 100;
  }
  graph.nodes = nodes;
  EXPECT_FALSE(checkNodes(graph, true, session));
  EXPECT_EQ(session.checkPasses, 65);
  EXPECT_EQ(graph.nodes[64].number, 64);
  EXPECT_EQ(graph.nodes[65].number, 165);
  Lines lines = logged();
  ASSERT_EQ(lines.size(), 130u);
  EXPECT_EQ(lines[0], "(ERROR): Waypoint 100 path differs from index 0!");
  EXPECT_EQ(lines[128], "(ERROR): Waypoint 164 path differs from index 64!");
  EXPECT_EQ(lines[129], "(INFO): Fixing...");

  // Exhausted: every call answers false at once, even for a sound graph.
  std::vector<Node> sound = makeRing(3);
  std::swap(graph.nodes, sound);
  EXPECT_FALSE(checkNodes(graph, false, session));
  EXPECT_FALSE(checkNodes(graph, true, session));
  EXPECT_EQ(session.checkPasses, 65);
  EXPECT_EQ(logged().size(), 130u);

  // After a reset the rest of the repair goes through.
  std::swap(graph.nodes, sound);
  session.checkPasses = 0;
  EXPECT_TRUE(checkNodes(graph, true, session));
  EXPECT_EQ(session.checkPasses, 6);
  EXPECT_EQ(graph.nodes[69].number, 69);
}

TEST_F(CheckNodesTest, NestedReRunCountsAgainstThePassLimit) {
  graph.nodes = makeGraph(4, {{0, 1}, {1, 0}, {2, 3}, {3, 2}});
  session.checkPasses = 64;
  EXPECT_FALSE(checkNodes(graph, true, session));
  EXPECT_EQ(session.checkPasses, 65);
  EXPECT_EQ(graph.nodes.size(), 3u);
  EXPECT_EQ(logged(), (Lines{"(ERROR): Path broken from Waypoint #0 to Waypoint #2!",
                             "(INFO): Removing..."}));
}

TEST_F(CheckNodesTest, LastPassMayStillSucceed) {
  graph.nodes = makeRing(3);
  graph.nodes[1].number = 7;
  session.checkPasses = 63;
  EXPECT_TRUE(checkNodes(graph, true, session));
  EXPECT_EQ(session.checkPasses, 65);
}

TEST(DeleteNodeTest, IgnoresNumbersOutsideTheArray) {
  Graph graph;
  deleteNode(graph, 0);
  EXPECT_TRUE(graph.nodes.empty());
  graph.nodes = makeRing(3);
  const std::vector<Node> before = graph.nodes;
  for (int32_t number : {-1, 3, 100}) {
    deleteNode(graph, number);
    ASSERT_EQ(graph.nodes.size(), 3u);
    EXPECT_EQ(0, std::memcmp(graph.nodes.data(), before.data(), 3 * sizeof(Node)));
  }
}

TEST(DeleteNodeTest, RemovesTheNodeAndShiftsNumbersAndIndices) {
  Graph graph;
  graph.nodes = makeGraph(5, {{0, 2}, {0, 4}, {0, 1}, {1, 2}, {3, 2}, {3, 0}, {4, 3}});
  graph.nodes[1].links[5].index = 40;     // out of range, still shifted
  graph.nodes[1].links[6].index = -7;     // below, untouched
  graph.nodes[4].number = 9;              // a wrong number above the deleted one shifts too
  deleteNode(graph, 2);

  ASSERT_EQ(graph.nodes.size(), 4u);
  std::vector<float> origins;
  std::vector<int> numbers;
  for (const Node& node : graph.nodes) {
    origins.push_back(node.origin.x);
    numbers.push_back(node.number);
  }
  EXPECT_EQ(origins, (std::vector<float>{0.0f, 10.0f, 30.0f, 40.0f}));
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2, 8}));
  EXPECT_TRUE(isEmptyLink(graph.nodes[0].links[0]));
  EXPECT_EQ(indicesOf(graph.nodes[0]), (std::vector<int>{-1, 3, 1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(indicesOf(graph.nodes[1]), (std::vector<int>{-1, -1, -1, -1, -1, 39, -7, -1}));
  EXPECT_EQ(indicesOf(graph.nodes[2]), (std::vector<int>{-1, 0, -1, -1, -1, -1, -1, -1}));
  EXPECT_EQ(indicesOf(graph.nodes[3]), (std::vector<int>{2, -1, -1, -1, -1, -1, -1, -1}));
  // Shifted links keep everything but their index.
  EXPECT_EQ(graph.nodes[0].links[1].distance, 100);
  EXPECT_EQ(graph.nodes[0].links[1].flags, 0x02);
}

}  // namespace
