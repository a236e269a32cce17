#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/diagnostics.h"
#include "repair/angles.h"
#include "repair/useless_connections.h"

namespace {

using Messages = std::vector<std::string>;

constexpr float kPi = 3.14159265358979f;

// One outgoing link of the node under test: the target's position, the
// direction from the node (degrees, counter-clockwise from +x), the length.
struct Spoke {
  int target;
  float degrees;
  int distance;
};

void clearAllLinks(Node& node) {
  for (Link& link : node.links) {
    link = emptyLink();
  }
}

// Node 0 sits at the world origin; spoke k puts its target at the spoke's
// direction and length and links node 0 to it in slot slots[k].
std::vector<Node> makeStar(const std::vector<Spoke>& spokes, const std::vector<int>& slots,
                           int nodeCount) {
  std::vector<Node> nodes(static_cast<size_t>(nodeCount));
  for (int position = 0; position < nodeCount; ++position) {
    nodes[position].number = position;
    clearAllLinks(nodes[position]);
  }
  for (size_t k = 0; k < spokes.size(); ++k) {
    const Spoke& spoke = spokes[k];
    const float radians = spoke.degrees * kPi / 180.0f;
    Node& target = nodes[spoke.target];
    target.origin.x = std::cos(radians) * static_cast<float>(spoke.distance);
    target.origin.y = std::sin(radians) * static_cast<float>(spoke.distance);
    Link& link = nodes[0].links[slots[k]];
    link.index = static_cast<int16_t>(spoke.target);
    link.distance = spoke.distance;
    link.flags = 0x02;
    link.velocity = Vec3{1.0f, 2.0f, 3.0f};
  }
  return nodes;
}

// Fills the first free slot of `from` with a link to `to`.
void addLink(std::vector<Node>& nodes, int from, int to, uint16_t flags = 0) {
  for (Link& link : nodes[from].links) {
    if (link.index == kInvalidIndex) {
      link.index = static_cast<int16_t>(to);
      link.distance = 100;
      link.flags = flags;
      return;
    }
  }
  FAIL() << "no free slot in node " << from;
}

bool sameNodes(const std::vector<Node>& a, const std::vector<Node>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Node)) == 0;
}

// Collects what the thinning reports, so tests see exactly what it wrote.
class UselessConnections : public ::testing::Test {
 protected:
  // The messages, all at "INFO", split into the lines a log file would show
  // them as: a message that ends in a newline is followed by an empty line.
  Messages loggedMessages() const {
    std::string text;
    for (const Diagnostic& entry : log_.entries()) {
      EXPECT_EQ(entry.level, kLevelInfo) << entry.message;
      text += entry.message + "\n";
    }
    Messages lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      lines.push_back(line);
    }
    return lines;
  }

  void thin(int position) { removeUselessConnections(graph_, position, session_); }

  Graph graph_;
  DiagnosticList log_;
  RepairSession session_{log_};
};

TEST_F(UselessConnections, MiddleOfThreeNeighboursIsADetour) {
  // 0, 30 and 60 degrees with lengths 100, 300 and 120: 300 > (100 + 120) * 1.1 * 0.5.
  graph_.nodes = makeStar({{1, 0.0f, 100}, {2, 30.0f, 300}, {3, 60.0f, 120}}, {2, 0, 6}, 4);
  // A slot that leads outside the array would be the closest link if its
  // length counted; it must neither steer the angles nor be touched.
  graph_.nodes[0].links[5].index = 40;
  graph_.nodes[0].links[5].distance = 1;
  addLink(graph_.nodes, 2, 0);                  // slot 0: goes with the forward link
  addLink(graph_.nodes, 2, 3);                  // slot 1: another target, stays
  addLink(graph_.nodes, 2, 0, LinkFlag::Keep);  // slot 2: marked to keep, stays
  addLink(graph_.nodes, 2, 0);                  // slot 3: goes as well
  std::vector<Node> expected = graph_.nodes;
  expected[0].links[0] = emptyLink();
  expected[2].links[0] = emptyLink();
  expected[2].links[3] = emptyLink();

  thin(0);

  EXPECT_TRUE(sameNodes(graph_.nodes, expected));
  EXPECT_EQ(loggedMessages(),
            (Messages{"Removing a useless (P.0.1) connection from index = 0 to 2.",
                      "Removing a useless (P.0.2) connection from index = 2 to 0.",
                      "Removing a useless (P.0.2) connection from index = 2 to 0."}));
  // Each cleared slot is noted, the way back once per slot.
  std::vector<std::pair<int, int>> removed;
  for (const RemovedLink& link : session_.removedLinks()) removed.push_back({link.from, link.to});
  EXPECT_EQ(removed, (std::vector<std::pair<int, int>>{{0, 2}, {2, 0}, {2, 0}}));
}

TEST_F(UselessConnections, OfTwoCloseLinksTheRelativelyLongerGoes) {
  struct Case {
    int lengthAt110;
    int removedTarget;
    int removedSlot;
    Messages log;
  };
  const Case cases[] = {
      // 95 * 1.1 = 104.5 > 100: the link at 110 degrees goes although it is the shorter.
      {95, 3, 2,
       {"Removing a useless (P.2.1) connection from index = 0 to 3.",
        "Removing a useless (P.2.2) connection from index = 3 to 0."}},
      // 90 * 1.1 = 99 does not exceed 100, while 90 < 100 * 1.1: the link at 100 degrees goes.
      {90, 2, 1,
       {"Removing a useless (P.2.3) connection from index = 0 to 2.",
        "Removing a useless (P.2.4) connection from index = 2 to 0."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lengthAt110);
    log_.clear();
    graph_.nodes =
        makeStar({{1, 0.0f, 50}, {2, 100.0f, 100}, {3, 110.0f, c.lengthAt110}}, {0, 1, 2}, 4);
    addLink(graph_.nodes, 1, 0);
    addLink(graph_.nodes, 2, 0);
    addLink(graph_.nodes, 3, 0);
    std::vector<Node> expected = graph_.nodes;
    expected[0].links[c.removedSlot] = emptyLink();
    expected[c.removedTarget].links[0] = emptyLink();

    thin(0);

    EXPECT_TRUE(sameNodes(graph_.nodes, expected));
    EXPECT_EQ(loggedMessages(), c.log);
  }
}

TEST_F(UselessConnections, TwoLinksWithinFortyDegreesEitherSide) {
  struct Case {
    float degrees;
    int farLength;
    bool removed;
    Messages log;
  };
  const Case cases[] = {
      // Counter-clockwise: the farther one goes, however small the difference.
      {30.0f, 101, true, {"Removing a useless (P.2.1) connection from index = 0 to 2."}},
      // Clockwise (330 degrees): only when more than 1.1 times as long.
      {-30.0f, 111, true, {"Removing a useless (P.3.3) connection from index = 0 to 2."}},
      {-30.0f, 109, false, {}},
      // 110 is not above 100 * 1.1 in single precision.
      {-30.0f, 110, false, {}},
      // Wider apart than 40 degrees: both stay.
      {41.0f, 300, false, {}},
      {-41.0f, 300, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees, length " << c.farLength);
    log_.clear();
    graph_.nodes = makeStar({{1, 0.0f, 100}, {2, c.degrees, c.farLength}}, {0, 1}, 3);
    std::vector<Node> expected = graph_.nodes;
    if (c.removed) {
      expected[0].links[1] = emptyLink();
    }

    thin(0);

    EXPECT_TRUE(sameNodes(graph_.nodes, expected));
    EXPECT_EQ(loggedMessages(), c.log);
  }
}

TEST_F(UselessConnections, KeepMarksProtectALink) {
  struct Case {
    const char* name;
    bool keepOnLink;
    bool keepPairOnNode;
    bool keepPairOnTarget;
    bool removed;
  };
  const Case cases[] = {
      {"link marked keep", true, false, false, false},
      {"both ends keep the pair", false, true, true, false},
      {"only the node keeps pairs", false, true, false, true},
      {"only the target keeps pairs", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    // The detour of the first example, and links within 40 degrees that P.2
    // would take next: the mark has to hold against every rule.
    graph_.nodes = makeStar({{1, 0.0f, 100}, {2, 30.0f, 300}, {3, 60.0f, 120}}, {0, 1, 2}, 4);
    if (c.keepOnLink) {
      graph_.nodes[0].links[1].flags |= LinkFlag::Keep;
    }
    if (c.keepPairOnNode) {
      graph_.nodes[0].flags |= NodeFlag::KeepPair;
    }
    if (c.keepPairOnTarget) {
      graph_.nodes[2].flags |= NodeFlag::KeepPair;
    }
    std::vector<Node> expected = graph_.nodes;
    if (c.removed) {
      expected[0].links[1] = emptyLink();
    }

    thin(0);

    EXPECT_TRUE(sameNodes(graph_.nodes, expected));
    EXPECT_EQ(loggedMessages().size(), c.removed ? 1u : 0u);
  }
}

TEST_F(UselessConnections, NothingToThinLeavesTheNodeAlone) {
  // A single link: no rule has the entries it needs.
  graph_.nodes = makeStar({{1, 45.0f, 500}}, {3}, 2);
  addLink(graph_.nodes, 1, 0);
  const std::vector<Node> single = graph_.nodes;
  thin(0);
  thin(1);
  EXPECT_TRUE(sameNodes(graph_.nodes, single));
  EXPECT_EQ(loggedMessages(), Messages{});

  // No usable link at all: one message, whose own newline leaves an empty line.
  graph_.nodes = makeStar({}, {}, 2);
  graph_.nodes[1].links[4].index = 7;  // outside the array: not usable
  const std::vector<Node> unlinked = graph_.nodes;
  thin(1);
  EXPECT_TRUE(sameNodes(graph_.nodes, unlinked));
  EXPECT_EQ(loggedMessages(),
            (Messages{"Cannot find path to the closest connected waypoint to waypoint number 1!",
                      ""}));
}

TEST_F(UselessConnections, LinkAsLongAsTheNoTargetMarkStaysBehindEmptySlots) {
  // 20 degrees from the closest link, it would fall to P.2 if the angle sort
  // let it pass the empty slots that the length sort put before it.
  graph_.nodes = makeStar({{1, 0.0f, 100}, {2, 20.0f, 100}}, {0, 1}, 3);
  graph_.nodes[0].links[1].distance = 100000;
  const std::vector<Node> before = graph_.nodes;
  thin(0);
  EXPECT_TRUE(sameNodes(graph_.nodes, before));
  EXPECT_EQ(loggedMessages(), Messages{});
}

TEST_F(UselessConnections, PositionOutsideTheArrayDoesNothing) {
  graph_.nodes = makeStar({{1, 0.0f, 100}, {2, 30.0f, 300}, {3, 60.0f, 120}}, {0, 1, 2}, 4);
  const std::vector<Node> before = graph_.nodes;
  thin(4);
  thin(-1);
  EXPECT_TRUE(sameNodes(graph_.nodes, before));
  EXPECT_TRUE(log_.entries().empty());
}

TEST_F(UselessConnections, ClosestLinkBetweenTheLastAndTheSecondIsADetour) {
  // Equal negative lengths are the only way the closest link can exceed the
  // stretched average of its neighbours: -10 > (-10 + -10) * 1.1 * 0.5. The
  // last link P.0 saw (at 200 degrees) is the remembered neighbour.
  graph_.nodes = makeStar({{1, 0.0f, 10}, {2, 100.0f, 10}, {3, 200.0f, 10}}, {0, 1, 2}, 4);
  for (Link& link : graph_.nodes[0].links) {
    if (link.index != kInvalidIndex) {
      link.distance = -10;
    }
  }
  addLink(graph_.nodes, 1, 0);
  std::vector<Node> expected = graph_.nodes;
  expected[0].links[0] = emptyLink();
  expected[1].links[0] = emptyLink();

  thin(0);

  EXPECT_TRUE(sameNodes(graph_.nodes, expected));
  EXPECT_EQ(loggedMessages(),
            (Messages{"Removing a useless (P.1.1) connection from index = 0 to 1.",
                      "Removing a useless (P.1.2) connection from index = 1 to 0."}));
}

TEST_F(UselessConnections, ClosestLinkLongerThanTheLinkBeyondTheLastWideGapGoes) {
  // The closest link can only be more than 1.1 times as long as another with
  // equal negative lengths: -10 > -10 * 1.1. The link at 330 degrees follows
  // the only wide gap, so P.3 weighs it against the closest one.
  // Equal lengths keep the slot order, so the link in slot 2 counts as the closest.
  graph_.nodes = makeStar({{1, 0.0f, 10}, {2, -30.0f, 10}}, {2, 4}, 3);
  graph_.nodes[0].links[2].distance = -10;
  graph_.nodes[0].links[4].distance = -10;
  addLink(graph_.nodes, 1, 0);
  addLink(graph_.nodes, 2, 0);
  std::vector<Node> expected = graph_.nodes;
  expected[0].links[2] = emptyLink();
  expected[1].links[0] = emptyLink();

  thin(0);

  EXPECT_TRUE(sameNodes(graph_.nodes, expected));
  EXPECT_EQ(loggedMessages(),
            (Messages{"Removing a useless (P.3.1) connection from index = 0 to 1.",
                      "Removing a useless (P.3.2) connection from index = 1 to 0."}));
}

TEST_F(UselessConnections, SlotClearedEarlierInTheCallIsReportedNotTouched) {
  // Two links of node 0 to itself: removing the first (P.0) also clears the
  // second as its link back, so P.2 later finds that slot empty.
  graph_.nodes = makeStar({{1, 0.0f, 100}}, {0}, 2);
  for (int slot : {3, 4}) {
    graph_.nodes[0].links[slot].index = 0;
    graph_.nodes[0].links[slot].distance = 200;
  }
  std::vector<Node> expected = graph_.nodes;
  expected[0].links[3] = emptyLink();
  expected[0].links[4] = emptyLink();

  thin(0);

  EXPECT_TRUE(sameNodes(graph_.nodes, expected));
  EXPECT_EQ(loggedMessages(),
            (Messages{"Removing a useless (P.0.1) connection from index = 0 to 0.",
                      "Removing a useless (P.0.2) connection from index = 0 to 0.",
                      "Failed to remove a useless (P.2) connection from index = 0 to 0."}));
}

TEST(VectorToAngles, PitchAndYawInDegrees) {
  struct Case {
    Vec3 v;
    Vec3 angles;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 0}},
      {{0, 1, 0}, {0, 90, 0}},
      {{-1, 0, 0}, {0, 180, 0}},
      {{0, -1, 0}, {0, -90, 0}},
      {{1, 1, 0}, {0, 45, 0}},
      {{1, 0, 1}, {45, 0, 0}},
      {{1, 0, -1}, {-45, 0, 0}},
      // Almost no horizontal part: straight up, or down for z 0 and below.
      {{0.009f, -0.009f, 5}, {90, 0, 0}},
      {{0.009f, 0.009f, 0}, {270, 0, 0}},
      {{0, 0, -3}, {270, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y << "," << c.v.z);
    const Vec3 angles = vectorToAngles(c.v);
    EXPECT_NEAR(angles.x, c.angles.x, 1e-4);
    EXPECT_NEAR(angles.y, c.angles.y, 1e-4);
    EXPECT_EQ(angles.z, 0.0f);
  }
}

}  // namespace
