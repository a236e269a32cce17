// The gate every graph passes before it is saved or uploaded. Findings come
// one at a time: without repair the first one ends the check; with repair it
// is mended and the whole check runs again, because mending one finding
// (deleting a node above all) can create or hide others. The pass counter of
// the session is the only thing that ends a repair that never settles, so it
// counts nested re-runs as well as loops and is never reset here.
//
// A pass after a mend starts at the mended node instead of node 0: the nodes
// before it would pass again without a word, so skipping them changes neither
// the messages nor the pass count.
#include "repair/check_nodes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "repair/reachability.h"

namespace {

bool isUsed(const Link& link) { return link.index != kInvalidIndex; }

int32_t nodeCount(const std::vector<Node>& nodes) { return static_cast<int32_t>(nodes.size()); }

bool inRange(int32_t index, int32_t count) { return index >= 0 && index < count; }

bool hasUsedLink(const Node& node) {
  for (const Link& link : node.links) {
    if (isUsed(link)) {
      return true;
    }
  }
  return false;
}

// For every position, how many used links point at it from nodes that do not
// carry that position as their number. Counted once per pass, on first use
// (most passes never meet a node without links), so that the test for isolated
// nodes does not scan the whole array for every node.
class IncomingLinks {
 public:
  explicit IncomingLinks(const std::vector<Node>& nodes) : nodes_(nodes) {}

  bool reach(int32_t position) {
    if (!counted_) {
      count();
    }
    return counts_[static_cast<size_t>(position)] > 0;
  }

 private:
  void count() {
    counts_.assign(nodes_.size(), 0);
    const int32_t total = nodeCount(nodes_);
    for (const Node& node : nodes_) {
      for (const Link& link : node.links) {
        if (isUsed(link) && inRange(link.index, total) && node.number != link.index) {
          counts_[static_cast<size_t>(link.index)] += 1;
        }
      }
    }
    counted_ = true;
  }

  const std::vector<Node>& nodes_;
  std::vector<int32_t> counts_;
  bool counted_ = false;
};

enum class Verdict { Passed, Failed, Repaired };

// What a pass found, and at which position.
struct Finding {
  Verdict verdict;
  size_t position;
};

// Finds the first link of the node that breaks the rules and logs what is wrong
// with it; nullptr when every used link is fine. The first used link gets its
// own message when it leads outside the array. One walk over the links: this
// runs for every node on every pass of a repair.
Link* findOffendingLink(Node& node, int32_t count, DiagnosticSink& logger) {
  bool firstUsed = true;
  for (Link& link : node.links) {
    if (!isUsed(link)) {
      continue;
    }
    if (!inRange(link.index, count)) {
      logger.message(kLevelError,
                     firstUsed ? "Waypoint %d connected with invalid Waypoint #%d!"
                               : "Waypoint %d - Pathindex %d out of Range!",
                     node.number, link.index);
      return &link;
    }
    if (link.index == node.number) {
      logger.message(kLevelError, "Waypoint %d - Pathindex %d points to itself!", node.number,
                     link.index);
      return &link;
    }
    firstUsed = false;
  }
  return nullptr;
}

Verdict checkNumber(Node& node, size_t position, bool repair, DiagnosticSink& logger) {
  if (node.number == static_cast<int32_t>(position)) {
    return Verdict::Passed;
  }
  logger.message(kLevelError, "Waypoint %d path differs from index %u!", node.number,
                 static_cast<unsigned>(position));
  if (!repair) {
    return Verdict::Failed;
  }
  node.number = static_cast<int32_t>(position);
  logger.message(kLevelInfo, "Fixing...");
  return Verdict::Repaired;
}

// Deletes the node and notes it in the session; the caller logs why.
void removeNode(Graph& graph, int32_t number, RepairSession& session) {
  if (inRange(number, nodeCount(graph.nodes))) {
    session.noteDeletedNode(number, graph.nodes[static_cast<size_t>(number)].origin);
  }
  deleteNode(graph, number);
  session.log().message(kLevelInfo, "Removing...");
}

// A node without a used link of its own passes only if another node links to it.
Verdict checkLinkedTo(Graph& graph, int32_t number, bool repair, IncomingLinks& incoming,
                      RepairSession& session) {
  if (incoming.reach(number)) {
    return Verdict::Passed;
  }
  session.log().message(kLevelError, "Waypoint %d isn't connected with any other Waypoint!",
                        number);
  if (!repair) {
    return Verdict::Failed;
  }
  removeNode(graph, number, session);
  return Verdict::Repaired;
}

Verdict checkLinks(Node& node, int32_t count, bool repair, RepairSession& session) {
  Link* offending = findOffendingLink(node, count, session.log());
  if (offending == nullptr) {
    return Verdict::Passed;
  }
  if (!repair) {
    return Verdict::Failed;
  }
  session.noteRepairedLink(node.number, offending->index);
  *offending = emptyLink();
  session.log().message(kLevelInfo, "Clearing...");
  return Verdict::Repaired;
}

// A pass after a mend starts at the mended position, because no mend changes
// the verdict of a node before it:
// - a new number makes the links to the old number count as incoming (they
//   were left out as pointing at the node itself), which can only give that
//   node a link, and stops counting links to the position, which concerns
//   only this node;
// - a cleared link led outside the array or to the node itself, and such a
//   link never counted as incoming;
// - a deleted node had no links and none from the nodes before it (it would
//   have counted as linked), so their links only move down with their
//   targets and stay valid, and no number before it moves.
Finding checkNode(Graph& graph, size_t position, bool repair, IncomingLinks& incoming,
                  RepairSession& session) {
  Node& node = graph.nodes[position];
  Verdict verdict = checkNumber(node, position, repair, session.log());
  if (verdict == Verdict::Passed) {
    verdict = hasUsedLink(node)
                  ? checkLinks(node, nodeCount(graph.nodes), repair, session)
                  : checkLinkedTo(graph, node.number, repair, incoming, session);
  }
  return {verdict, position};
}

// One pass over the nodes in position order from `first`; stops at the first
// finding.
Finding checkEachNode(Graph& graph, size_t first, bool repair, RepairSession& session) {
  IncomingLinks incoming(graph.nodes);
  for (size_t position = first; position < graph.nodes.size(); ++position) {
    Finding finding = checkNode(graph, position, repair, incoming, session);
    if (finding.verdict != Verdict::Passed) {
      return finding;
    }
  }
  return {Verdict::Passed, 0};
}

// The first position that the search left unmarked; -1 when none.
int32_t firstUnmarked(const std::vector<char>& marked) {
  for (size_t position = 0; position < marked.size(); ++position) {
    if (!marked[position]) {
      return static_cast<int32_t>(position);
    }
  }
  return -1;
}

// Where the check may start again once the path-broken node at `broken` is
// deleted from a graph that passed every node test, so that each number is
// its position. The nodes before it keep valid links, which move down with
// their targets. Two kinds may be left with no link at all:
// - a node it linked to, which may have had no other incoming link;
// - node 0, if it linked to it: any other node before it that did reaches
//   node 0 by another link, since the broken node does not reach node 0 or
//   would have been reached itself, but node 0 needs no link to reach itself.
size_t firstTouchedByDeleting(const std::vector<Node>& nodes, size_t broken) {
  const int32_t count = nodeCount(nodes);
  size_t first = broken;
  for (const Link& link : nodes[broken].links) {
    if (isUsed(link) && inRange(link.index, count)) {
      first = std::min(first, static_cast<size_t>(link.index));
    }
  }
  for (const Link& link : nodes[0].links) {
    if (link.index == static_cast<int32_t>(broken)) {
      first = 0;
    }
  }
  return first;
}

// The check from the pass that starts at position `first`.
bool checkFrom(Graph& graph, size_t first, bool repair, RepairSession& session) {
  std::vector<Node>& nodes = graph.nodes;
  if (session.checkPasses > kMaxCheckPasses) {
    return false;
  }
  for (;;) {
    if (nodes.empty()) {
      return false;
    }
    session.checkPasses += 1;
    const Finding finding = checkEachNode(graph, first, repair, session);
    if (finding.verdict == Verdict::Passed) {
      break;
    }
    if (finding.verdict == Verdict::Failed || session.checkPasses > kMaxCheckPasses) {
      return false;
    }
    first = finding.position;
  }

  DiagnosticSink& logger = session.log();
  int32_t broken = firstUnmarked(reachedFromStart(nodes));
  if (broken >= 0) {
    logger.message(kLevelError, "Path broken from Waypoint #0 to Waypoint #%d!",
                   nodes[static_cast<size_t>(broken)].number);
  } else {
    broken = firstUnmarked(reachingStart(nodes));
    if (broken < 0) {
      return true;
    }
    logger.message(kLevelError, "Path broken from Waypoint #%d to Waypoint #0!",
                   nodes[static_cast<size_t>(broken)].number);
  }
  if (!repair) {
    return false;
  }
  const size_t recheckFrom = firstTouchedByDeleting(nodes, static_cast<size_t>(broken));
  removeNode(graph, nodes[static_cast<size_t>(broken)].number, session);
  // A fresh call, so the pass limit also bounds the nesting.
  return checkFrom(graph, recheckFrom, true, session);
}

}  // namespace

bool checkNodes(Graph& graph, bool repair, RepairSession& session) {
  return checkFrom(graph, 0, repair, session);
}

void deleteNode(Graph& graph, int32_t number) {
  std::vector<Node>& nodes = graph.nodes;
  if (nodes.empty() || number < 0 || number >= nodeCount(nodes)) {
    return;
  }
  // One walk: a link to the deleted node is emptied (its index then lies
  // below every number), a link past it moves down with its target.
  for (Node& node : nodes) {
    if (node.number > number) {
      node.number -= 1;
    }
    for (Link& link : node.links) {
      if (link.index == number) {
        link = emptyLink();
      } else if (link.index > number) {
        link.index = static_cast<int16_t>(link.index - 1);
      }
    }
  }
  nodes.erase(nodes.begin() + number);
}
