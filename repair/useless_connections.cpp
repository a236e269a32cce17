// Thinning of one node's links: looking outward from the node, links are
// ordered by direction, and a link is dropped when a neighbouring link in
// nearly the same direction reaches a clearly closer node. The graph keeps
// the short hops and loses the long detours.
#include <array>
#include <utility>
#include <vector>
#include <cstdint>

#include "app/nodix.h"
#include "core/logger.h"
#include "repair/angles.h"

namespace {

constexpr int32_t kNoTarget = 99999;
constexpr float kFullCircle = 360.0f;
constexpr float kWideWindow = 80.0f;
constexpr float kNarrowWindow = 40.0f;
constexpr float kLengthFactor = 1.1f;
constexpr float kHalf = 0.5f;

struct LinkEntry {
  int32_t index = kInvalidIndex;
  int32_t slot = -1;
  int32_t distance = kNoTarget;
  float angle = 0.0f;
};

using EntryList = std::array<LinkEntry, kMaxLinks>;

// The texts of one rule: the removal of the forward link, the removal of a
// link back, and the refusal when the slot no longer leads to the target.
struct RuleMessages {
  const char* removal;
  const char* reverse;
  const char* failure;
};

constexpr RuleMessages kRuleP0 = {
    "Removing a useless (P.0.1) connection from index = %d to %d.",
    "Removing a useless (P.0.2) connection from index = %d to %d.",
    "Failed to remove a useless (P.0) connection from index = %d to %d."};
constexpr RuleMessages kRuleP1 = {
    "Removing a useless (P.1.1) connection from index = %d to %d.",
    "Removing a useless (P.1.2) connection from index = %d to %d.",
    "Failed to remove a useless (P.1) connection from index = %d to %d."};
constexpr RuleMessages kRuleP2Current = {
    "Removing a useless (P.2.1) connection from index = %d to %d.",
    "Removing a useless (P.2.2) connection from index = %d to %d.",
    "Failed to remove a useless (P.2) connection from index = %d to %d."};
constexpr RuleMessages kRuleP2Previous = {
    "Removing a useless (P.2.3) connection from index = %d to %d.",
    "Removing a useless (P.2.4) connection from index = %d to %d.",
    "Failed to remove a useless (P.2) connection from index = %d to %d."};
constexpr RuleMessages kRuleP3Closest = {
    "Removing a useless (P.3.1) connection from index = %d to %d.",
    "Removing a useless (P.3.2) connection from index = %d to %d.",
    "Failed to remove a useless (P.3) connection from index = %d to %d."};
constexpr RuleMessages kRuleP3Remembered = {
    "Removing a useless (P.3.3) connection from index = %d to %d.",
    "Removing a useless (P.3.4) connection from index = %d to %d.",
    "Failed to remove a useless (P.3) connection from index = %d to %d."};

// Distances are compared in single precision, one rounded step at a time.
float asFloat(int32_t distance) { return static_cast<float>(distance); }

float longer(int32_t distance) {
  const float scaled = asFloat(distance) * kLengthFactor;
  return scaled;
}

// (first + second) * 1.1 * 0.5: the stretched average of two neighbours.
float stretchedAverage(int32_t first, int32_t second) {
  const float sum = asFloat(first) + asFloat(second);
  const float stretched = sum * kLengthFactor;
  const float halved = stretched * kHalf;
  return halved;
}

// Drops the entry at position from the list: the entries behind it move one
// place forward and the last one no longer names a target.
void dropEntry(EntryList& list, int32_t position) {
  for (int32_t i = position; i + 1 < kMaxLinks; ++i) {
    list[i] = list[i + 1];
  }
  list[kMaxLinks - 1].index = kInvalidIndex;
}

// One call of the thinning on the node at position a.
class Thinning {
 public:
  Thinning(std::vector<Node>& nodes, int32_t a)
      : nodes_(nodes), a_(a), count_(static_cast<int32_t>(nodes.size())) {}

  void run() {
    buildList();
    if (!hasUsableLink()) {
      Logger::instance().message(
          kLevelInfo, "Cannot find path to the closest connected waypoint to waypoint number %d!\n",
          a_);
      return;
    }
    sortByDistance();
    computeAngles();
    sortByAngle();
    ruleP0();
    ruleP1();
    ruleP2();
    ruleP3();
  }

 private:
  Node& node() { return nodes_[a_]; }

  bool isValid(const LinkEntry& entry) const { return entry.index >= 0 && entry.index < count_; }

  bool keepsPairWith(int32_t target) const {
    return (nodes_[a_].flags & NodeFlag::KeepPair) != 0 &&
           (nodes_[target].flags & NodeFlag::KeepPair) != 0;
  }

  bool slotKept(int32_t slot) const {
    return (nodes_[a_].links[slot].flags & LinkFlag::Keep) != 0;
  }

  // An earlier removal of this call may have cleared the slot already.
  bool slotStillLeadsTo(const LinkEntry& entry) const {
    return nodes_[a_].links[entry.slot].index == entry.index;
  }

  void buildList() {
    for (int32_t slot = 0; slot < kMaxLinks; ++slot) {
      const Link& link = node().links[slot];
      LinkEntry& entry = list_[slot];
      entry.index = link.index;
      entry.slot = slot;
      entry.distance = isValid(entry) ? link.distance : kNoTarget;
      entry.angle = 0.0f;
    }
  }

  bool hasUsableLink() const {
    for (const LinkEntry& entry : list_) {
      if (isValid(entry) && entry.distance < kNoTarget) {
        return true;
      }
    }
    return false;
  }

  // A bubble sort keeps the slot order among equal distances.
  void sortByDistance() {
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (int32_t i = 0; i + 1 < kMaxLinks; ++i) {
        if (list_[i].distance > list_[i + 1].distance) {
          std::swap(list_[i], list_[i + 1]);
          exchanged = true;
        }
      }
    }
  }

  float yawTo(int32_t target) {
    Vec3 direction;
    direction.x = nodes_[target].origin.x - node().origin.x;
    direction.y = nodes_[target].origin.y - node().origin.y;
    direction.z = nodes_[target].origin.z - node().origin.z;
    return vectorToAngles(direction).y;
  }

  // Angles run counter-clockwise from the direction of the closest link,
  // which the distance sort has put first.
  void computeAngles() {
    const float closestYaw = yawTo(list_[0].index);
    for (LinkEntry& entry : list_) {
      if (!isValid(entry)) {
        entry.distance = kNoTarget;
        entry.angle = kFullCircle;
        continue;
      }
      float angle = yawTo(entry.index) - closestYaw;
      if (angle < 0.0f) {
        angle = angle + kFullCircle;
      }
      entry.angle = angle;
    }
  }

  // Empty slots never move forward.
  void sortByAngle() {
    bool exchanged = true;
    while (exchanged) {
      exchanged = false;
      for (int32_t i = 0; i + 1 < kMaxLinks; ++i) {
        if (list_[i].index != kInvalidIndex && list_[i].angle > list_[i + 1].angle) {
          std::swap(list_[i], list_[i + 1]);
          exchanged = true;
        }
      }
    }
  }

  // Clears the link to the entry's target and every link of the target back
  // to this node, except those the map author marked to keep.
  void removeConnection(const LinkEntry& entry, const RuleMessages& messages) {
    Logger::instance().message(kLevelInfo, messages.removal, a_, entry.index);
    node().links[entry.slot] = emptyLink();
    Node& target = nodes_[entry.index];
    for (Link& link : target.links) {
      if (link.index == a_ && (link.flags & LinkFlag::Keep) == 0) {
        Logger::instance().message(kLevelInfo, messages.reverse, entry.index, a_);
        link = emptyLink();
      }
    }
  }

  void reportFailure(const LinkEntry& entry, const RuleMessages& messages) {
    Logger::instance().message(kLevelInfo, messages.failure, a_, entry.index);
  }

  void forgetRemembered() { remembered_ = LinkEntry(); }

  // P.0: the middle one of three neighbouring links is a detour.
  void ruleP0() {
    forgetRemembered();
    for (int32_t i = 2; i < kMaxLinks; ++i) {
      while (testP0(i)) {
      }
    }
  }

  bool testP0(int32_t i) {
    LinkEntry& current = list_[i];
    LinkEntry& middle = list_[i - 1];
    const LinkEntry& previous = list_[i - 2];
    if (!isValid(current) || !isValid(middle) || !isValid(previous)) {
      return false;
    }
    // The slot is not taken over: P.1 reads only target, length and angle.
    remembered_.index = current.index;
    remembered_.distance = current.distance;
    remembered_.angle = current.angle;
    const float spread = current.angle - previous.angle;
    if (!(spread < kWideWindow)) {
      return false;
    }
    if (keepsPairWith(middle.index) || slotKept(middle.slot)) {
      return false;
    }
    if (!(asFloat(middle.distance) > stretchedAverage(previous.distance, current.distance))) {
      return false;
    }
    if (!slotStillLeadsTo(middle)) {
      reportFailure(middle, kRuleP0);
      return false;
    }
    removeConnection(middle, kRuleP0);
    middle.index = kInvalidIndex;
    dropEntry(list_, i - 1);
    return true;
  }

  // P.1: the closest link is a detour between the last and the second link.
  void ruleP1() {
    const LinkEntry remembered = remembered_;
    const LinkEntry closest = list_[0];
    const LinkEntry second = list_[1];
    if (!isValid(remembered) || !isValid(closest) || !isValid(second)) {
      return;
    }
    const float difference = second.angle - remembered.angle;
    const float rest = kFullCircle - difference;
    if (!(difference < kWideWindow || rest < kWideWindow)) {
      return;
    }
    if (keepsPairWith(closest.index) || slotKept(closest.slot)) {
      return;
    }
    if (!(asFloat(closest.distance) > stretchedAverage(remembered.distance, second.distance))) {
      return;
    }
    if (!slotStillLeadsTo(closest)) {
      reportFailure(closest, kRuleP1);
      return;
    }
    removeConnection(closest, kRuleP1);
    dropEntry(list_, 0);
  }

  // P.2: of two links less than 40 degrees apart, one goes.
  void ruleP2() {
    forgetRemembered();
    for (int32_t j = 1; j < kMaxLinks; ++j) {
      while (testP2(j)) {
      }
    }
  }

  bool testP2(int32_t j) {
    const LinkEntry& current = list_[j];
    const LinkEntry& previous = list_[j - 1];
    if (!isValid(current) || !isValid(previous)) {
      return false;
    }
    const float spread = current.angle - previous.angle;
    if (!(spread < kNarrowWindow)) {
      remembered_ = current;
      return false;
    }
    int32_t targetPosition;
    const RuleMessages* messages;
    if (longer(current.distance) > asFloat(previous.distance)) {
      targetPosition = j;
      messages = &kRuleP2Current;
    } else if (asFloat(current.distance) < longer(previous.distance)) {
      targetPosition = j - 1;
      messages = &kRuleP2Previous;
    } else {
      return false;
    }
    LinkEntry& target = list_[targetPosition];
    if (keepsPairWith(target.index) || slotKept(target.slot)) {
      return false;
    }
    if (!slotStillLeadsTo(target)) {
      reportFailure(target, *messages);
      return false;
    }
    removeConnection(target, *messages);
    target.index = kInvalidIndex;
    dropEntry(list_, targetPosition);
    return true;
  }

  // P.3: the closest link against the link after the last wide gap.
  void ruleP3() {
    const LinkEntry remembered = remembered_;
    const LinkEntry closest = list_[0];
    if (!isValid(remembered) || !isValid(closest)) {
      return;
    }
    const float difference = remembered.angle - closest.angle;
    const float restFromRemembered = kFullCircle - remembered.angle;
    const float rest = restFromRemembered - closest.angle;
    if (!(difference < kNarrowWindow || rest < kNarrowWindow)) {
      return;
    }
    if (keepsPairWith(closest.index) || slotKept(closest.slot)) {
      return;
    }
    const LinkEntry* target;
    const RuleMessages* messages;
    if (asFloat(closest.distance) > longer(remembered.distance)) {
      target = &closest;
      messages = &kRuleP3Closest;
    } else if (asFloat(remembered.distance) > longer(closest.distance) &&
               !slotKept(remembered.slot)) {
      target = &remembered;
      messages = &kRuleP3Remembered;
    } else {
      return;
    }
    if (!slotStillLeadsTo(*target)) {
      reportFailure(*target, *messages);
      return;
    }
    removeConnection(*target, *messages);
  }

  std::vector<Node>& nodes_;
  const int32_t a_;
  const int32_t count_;
  EntryList list_;
  LinkEntry remembered_;
};

}  // namespace

void Nodix::removeUselessConnections(int32_t position) {
  // A conversion may pass a node number that its repairs never brought back
  // into the array; there is no node to thin there.
  if (position < 0 || position >= static_cast<int32_t>(nodes.size())) {
    return;
  }
  Thinning(nodes, position).run();
}
