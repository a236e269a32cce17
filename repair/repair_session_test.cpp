#include "repair/repair_session.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<int, int>>;

Pairs pairsOf(const RepairSession& session) {
  Pairs pairs;
  for (const RemovedLink& link : session.removedLinks()) pairs.push_back({link.from, link.to});
  return pairs;
}

// Removed links name positions of the graph as it ends up, however many
// nodes the repair deletes after the thinning.
TEST(RepairSession, DeletedNodesShiftOrDropTheRemovedLinks) {
  DiscardDiagnostics log;
  RepairSession session(log);
  for (const auto& [from, to] : Pairs{{0, 4}, {4, 0}, {1, 2}, {5, 3}, {3, 1}}) {
    session.noteRemovedLink(from, to);
  }
  Vec3 origin;
  origin.x = 7.0f;
  session.noteDeletedNode(2, origin);
  EXPECT_EQ(pairsOf(session), (Pairs{{0, 3}, {3, 0}, {4, 2}, {2, 1}}));
  session.noteDeletedNode(0, Vec3());
  EXPECT_EQ(pairsOf(session), (Pairs{{3, 1}, {1, 0}}));

  ASSERT_EQ(session.deletedNodes().size(), 2u);
  EXPECT_EQ(session.deletedNodes()[0].index, 2);
  EXPECT_EQ(session.deletedNodes()[0].origin.x, 7.0f);
  EXPECT_EQ(session.deletedNodes()[1].index, 0);

  session.forgetRemovedLinks();
  EXPECT_TRUE(session.removedLinks().empty());
  EXPECT_EQ(session.deletedNodes().size(), 2u);
}

// The repair renumbers the nodes behind each deletion; a deleted node keeps
// the number it had in the graph as read, and a cleared link follows its node.
TEST(RepairSession, DeletedNodesKeepTheirNumberAsReadAndRepairedLinksFollow) {
  DiscardDiagnostics log;
  RepairSession session(log);
  session.noteRepairedLink(1, 900);
  session.noteRepairedLink(3, 3);
  session.noteRepairedLink(5, -2);
  // Positions 2, 2, 0 and 1 in turn: as read, nodes 2, 3, 0 and 4.
  for (int32_t index : {2, 2, 0, 1}) session.noteDeletedNode(index, Vec3());
  std::vector<int32_t> numbers;
  for (const DeletedNode& node : session.deletedNodes()) numbers.push_back(node.originalNumber);
  EXPECT_EQ(numbers, (std::vector<int32_t>{2, 3, 0, 4}));

  // Node 3 as read went with the second deletion; nodes 1 and 5 as read are
  // now at 0 and 1.
  ASSERT_EQ(session.repairedLinks().size(), 2u);
  EXPECT_EQ(session.repairedLinks()[0].from, 0);
  EXPECT_EQ(session.repairedLinks()[0].target, 900);
  EXPECT_EQ(session.repairedLinks()[1].from, 1);
  EXPECT_EQ(session.repairedLinks()[1].target, -2);
  EXPECT_FALSE(session.repairedLinks()[1].toItself);
}

}  // namespace
