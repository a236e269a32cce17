// Thinning of one node's links. Map authors (and their tools) tend to link a
// node to everything in sight; a bot that follows a long link past a nearer
// node in about the same direction takes a detour. The four rules below sort
// the links around the node and cut such long links, always in both
// directions, unless the author marked them to stay. The rules and their
// thresholds are those the graphs of this family have always been thinned
// with, so their order, single-precision arithmetic and messages stay as they
// are: the labels P.0 ... P.3 in the messages are what map authors look for
// in their logs.
#include "repair/useless_connections.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "repair/angles.h"

namespace {

// The distance of an empty slot: longer than any link on a map, so it sorts
// last.
constexpr int32_t kNoTarget = 99999;
constexpr float kFullCircle = 360.0f;
// The angle windows (degrees) and the 10% detour allowance are the
// thresholds graphs of this family have always been thinned with; other
// figures would thin the same file differently.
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

constexpr RuleMessages kMiddleDetour = {
    "Removing a useless (P.0.1) connection from index = %d to %d.",
    "Removing a useless (P.0.2) connection from index = %d to %d.",
    "Failed to remove a useless (P.0) connection from index = %d to %d."};
constexpr RuleMessages kClosestDetour = {
    "Removing a useless (P.1.1) connection from index = %d to %d.",
    "Removing a useless (P.1.2) connection from index = %d to %d.",
    "Failed to remove a useless (P.1) connection from index = %d to %d."};
constexpr RuleMessages kCloseNeighbourLater = {
    "Removing a useless (P.2.1) connection from index = %d to %d.",
    "Removing a useless (P.2.2) connection from index = %d to %d.",
    "Failed to remove a useless (P.2) connection from index = %d to %d."};
constexpr RuleMessages kCloseNeighbourEarlier = {
    "Removing a useless (P.2.3) connection from index = %d to %d.",
    "Removing a useless (P.2.4) connection from index = %d to %d.",
    "Failed to remove a useless (P.2) connection from index = %d to %d."};
constexpr RuleMessages kGapClosest = {
    "Removing a useless (P.3.1) connection from index = %d to %d.",
    "Removing a useless (P.3.2) connection from index = %d to %d.",
    "Failed to remove a useless (P.3) connection from index = %d to %d."};
constexpr RuleMessages kGapRemembered = {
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

// Closes the gap the entry at position leaves: later entries shift down one
// slot, and the freed last slot gets no target.
void dropEntry(EntryList& list, int32_t position) {
  for (int32_t i = position; i + 1 < kMaxLinks; ++i) {
    list[i] = list[i + 1];
  }
  list[kMaxLinks - 1].index = kInvalidIndex;
}

// Where one call of the thinning reports: its messages, the session that
// notes every cleared link, and (when a caller tracks them) a mark for each
// node whose links the call changed.
struct ThinningOutput {
  DiagnosticSink& log;
  RepairSession& session;
  std::vector<uint8_t>* changed;
};

// One call of the thinning on the node at position a.
class Thinning {
 public:
  Thinning(std::vector<Node>& nodes, int32_t a, const ThinningOutput& output)
      : nodes_(nodes), a_(a), count_(static_cast<int32_t>(nodes.size())), output_(output) {}

  void run() {
    buildList();
    if (!hasUsableLink()) {
      output_.log.message(
          kLevelInfo, "Cannot find path to the closest connected waypoint to waypoint number %d!\n",
          a_);
      return;
    }
    sortByDistance();
    computeAngles();
    sortByAngle();
    dropMiddleDetours();
    dropClosestDetour();
    dropOneOfCloseNeighbours();
    weighClosestAgainstGap();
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
    const float x = nodes_[target].origin.x - node().origin.x;
    const float y = nodes_[target].origin.y - node().origin.y;
    return yawDegrees(x, y);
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
    output_.log.message(kLevelInfo, messages.removal, a_, entry.index);
    node().links[entry.slot] = emptyLink();
    noteRemoval(a_, entry.index);
    Node& target = nodes_[entry.index];
    for (Link& link : target.links) {
      if (link.index == a_ && (link.flags & LinkFlag::Keep) == 0) {
        output_.log.message(kLevelInfo, messages.reverse, entry.index, a_);
        link = emptyLink();
        noteRemoval(entry.index, a_);
      }
    }
  }

  // Both ends count as changed: the target lost its link back, or will be
  // looked at again because this node's list shrank.
  void noteRemoval(int32_t from, int32_t to) {
    output_.session.noteRemovedLink(from, to);
    if (output_.changed != nullptr) {
      (*output_.changed)[static_cast<size_t>(from)] = 1;
      (*output_.changed)[static_cast<size_t>(to)] = 1;
    }
  }

  void reportFailure(const LinkEntry& entry, const RuleMessages& messages) {
    output_.log.message(kLevelInfo, messages.failure, a_, entry.index);
  }

  void forgetRemembered() { remembered_ = LinkEntry(); }

  // P.0: of three links in a row within a wide window, the middle one goes
  // when it is clearly longer than its two neighbours on average.
  void dropMiddleDetours() {
    forgetRemembered();
    for (int32_t i = 2; i < kMaxLinks; ++i) {
      while (dropMiddleDetourEndingAt(i)) {
      }
    }
  }

  // True when the link before entry i was cut; entry i then holds the next
  // link and is tried again.
  bool dropMiddleDetourEndingAt(int32_t i) {
    LinkEntry& current = list_[i];
    LinkEntry& middle = list_[i - 1];
    const LinkEntry& previous = list_[i - 2];
    if (!isValid(current) || !isValid(middle) || !isValid(previous)) {
      return false;
    }
    // The slot stays as it was: the next rule reads only target, length and angle.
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
      reportFailure(middle, kMiddleDetour);
      return false;
    }
    removeConnection(middle, kMiddleDetour);
    middle.index = kInvalidIndex;
    dropEntry(list_, i - 1);
    return true;
  }

  // P.1: the circle closes: the closest link sits between the last link the
  // first rule looked at and the second link, and is dropped when it is
  // clearly longer than those two on average.
  void dropClosestDetour() {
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
      reportFailure(closest, kClosestDetour);
      return;
    }
    removeConnection(closest, kClosestDetour);
    dropEntry(list_, 0);
  }

  // P.2: two neighbouring links in a narrow window lead nearly the same way;
  // the later one goes unless it is clearly the shorter one.
  void dropOneOfCloseNeighbours() {
    forgetRemembered();
    for (int32_t j = 1; j < kMaxLinks; ++j) {
      while (dropOneOfCloseNeighboursAt(j)) {
      }
    }
  }

  // True when entry j or the one before it was cut; entry j is then tried
  // again with whatever moved up into it.
  bool dropOneOfCloseNeighboursAt(int32_t j) {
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
      messages = &kCloseNeighbourLater;
    } else if (asFloat(current.distance) < longer(previous.distance)) {
      targetPosition = j - 1;
      messages = &kCloseNeighbourEarlier;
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

  // P.3: the circle closes once more: the closest link and the first link
  // after the last wide gap of the previous rule may lie in a narrow window
  // across the zero angle; the clearly longer of the two goes.
  void weighClosestAgainstGap() {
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
      messages = &kGapClosest;
    } else if (asFloat(remembered.distance) > longer(closest.distance) &&
               !slotKept(remembered.slot)) {
      target = &remembered;
      messages = &kGapRemembered;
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
  const ThinningOutput& output_;
  EntryList list_;
  LinkEntry remembered_;
};

// Passes the messages of one call on and keeps a copy, so that a later call
// that is skipped can say the same again.
class EchoingSink : public DiagnosticSink {
 public:
  EchoingSink(DiagnosticSink& next, std::vector<Diagnostic>& copy) : next_(next), copy_(copy) {}

  void write(const char* level, const char* message) override {
    copy_.push_back({level, message});
    next_.write(level, message);
  }

  // What the next sink does not want, a repeat would not say either.
  bool wants(const char* level) const override { return next_.wants(level); }

 private:
  DiagnosticSink& next_;
  std::vector<Diagnostic>& copy_;
};

bool inArray(const Graph& graph, int32_t position) {
  return position >= 0 && position < static_cast<int32_t>(graph.nodes.size());
}

}  // namespace

void removeUselessConnections(Graph& graph, int32_t position, RepairSession& session) {
  // A conversion may pass a node number that its repairs never brought back
  // into the array; there is no node to thin there.
  if (!inArray(graph, position)) {
    return;
  }
  const ThinningOutput output{session.log(), session, nullptr};
  Thinning(graph.nodes, position, output).run();
}

void thinGraph(Graph& graph, int passes, RepairSession& session) {
  const size_t count = graph.nodes.size();
  // Nothing outside a node's own links changes during the passes (origins,
  // flags and the array stay), so a call on links that are as its last call
  // left them would decide the same and change nothing.
  std::vector<uint8_t> changed(count, 1);
  // What the last call of each node said, kept while its links stay as they are.
  std::vector<std::vector<Diagnostic>> said(count);
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < count; ++i) {
      const int32_t position = graph.nodes[i].number;
      if (!inArray(graph, position)) {
        continue;
      }
      const size_t at = static_cast<size_t>(position);
      std::vector<Diagnostic>& messages = said[at];
      if (!changed[at]) {
        for (const Diagnostic& message : messages) {
          session.log().write(message.level.c_str(), message.message.c_str());
        }
        continue;
      }
      changed[at] = 0;
      messages.clear();
      EchoingSink echo(session.log(), messages);
      const ThinningOutput output{echo, session, &changed};
      Thinning(graph.nodes, position, output).run();
    }
  }
}
