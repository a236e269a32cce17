/*
 * Applies faults to a map in place through Damager, which picks random nodes other than node 0 and
 * marks each one touched, so no node takes two faults. Faults that remove a node are only placed
 * where a breadth-first search from node 0, run along the links and against them, shows every
 * other surviving node still connected. Such nodes are also marked cut, so later searches leave
 * them out. Each fault gives up after a bounded number of tries, so fewer may be applied than
 * asked.
 */
#include "examples/generate/map_damage.h"

#include <cmath>
#include <cstddef>

#include "examples/generate/map_random.h"

namespace mapgen {

namespace {

// How often a fault looks for a node that can take it before giving up.
constexpr int kTries = 64;

class Damager {
 public:
  Damager(std::vector<Node>& nodes, uint64_t seed)
      : nodes_(nodes),
        random_(seed ^ 0xDA3A6Eull),
        touched_(nodes.size(), false),
        cut_(nodes.size(), false) {}

  bool staleLink() {
    // Up to kTries nodes are tried; a node with no empty slot is passed over and not marked.
    for (int attempt = 0; attempt < kTries; ++attempt) {
      int node = pick();
      if (node < 0) return false;
      for (Link& link : nodes_[static_cast<size_t>(node)].links) {
        if (link.index != kInvalidIndex) continue;
        link = emptyLink();
        // The index lands 0 to 63 past the last node, so it never names a real node and
        // clearLinksTo never matches it.
        link.index = static_cast<int16_t>(count() + random_.below(64));
        link.distance = random_.between(96, 400);
        touched_[static_cast<size_t>(node)] = true;
        return true;
      }
    }
    return false;
  }

  // One past its position: what an editor leaves when it deletes a node and
  // does not renumber the ones behind it. The loader still takes it.
  bool wrongNumber() {
    int node = pick();
    if (node < 0) return false;
    nodes_[static_cast<size_t>(node)].number = node + 1;
    touched_[static_cast<size_t>(node)] = true;
    return true;
  }

  bool halfLinks() {
    int node = pickRemovable();
    if (node < 0) return false;
    // Clearing out-links leaves the node unable to leave, and clearing in-links leaves it
    // unreachable; pickRemovable has already checked that the rest survives either case.
    if (random_.chance(50)) {
      clearLinksOf(node);
    } else {
      clearLinksTo(node);
    }
    return true;
  }

  bool loneNode() {
    int node = pickRemovable();
    if (node < 0) return false;
    clearLinksOf(node);
    clearLinksTo(node);
    return true;
  }

 private:
  int count() const { return static_cast<int>(nodes_.size()); }

  // A node no earlier fault touched. Node 0 stays whole: the repair measures
  // reachability from it.
  int pick() {
    for (int attempt = 0; attempt < kTries; ++attempt) {
      // Never 0; damageMap's size check keeps the range 1 to count() - 1 non-empty.
      int node = random_.between(1, count() - 1);
      if (!touched_[static_cast<size_t>(node)]) return node;
    }
    return -1;
  }

  // A node whose loss leaves every other remaining node reaching and
  // reachable from node 0, so the repair deletes it alone.
  int pickRemovable() {
    for (int attempt = 0; attempt < kTries; ++attempt) {
      int node = pick();
      if (node >= 0 && restStaysConnected(node)) {
        // Marked cut at once, so later searches treat it as already gone.
        touched_[static_cast<size_t>(node)] = true;
        cut_[static_cast<size_t>(node)] = true;
        return node;
      }
    }
    return -1;
  }

  bool restStaysConnected(int without) {
    return reachesAll(without, false) && reachesAll(without, true);
  }

  // A search from node 0 over the nodes not cut, along the links or against them.
  bool reachesAll(int without, bool reversed) {
    std::vector<std::vector<int>> edges(nodes_.size());
    for (int from = 0; from < count(); ++from) {
      if (!alive(from, without)) continue;
      for (const Link& link : nodes_[static_cast<size_t>(from)].links) {
        int to = link.index;
        // Out-of-range indices, such as stale links, and links to cut nodes are ignored.
        if (to < 0 || to >= count() || !alive(to, without)) continue;
        // When reversed, edges point backwards, so the search from 0 finds the nodes that can
        // reach 0.
        edges[static_cast<size_t>(reversed ? to : from)].push_back(reversed ? from : to);
      }
    }
    std::vector<bool> reached(nodes_.size(), false);
    // Node 0 is never picked, so it is always alive to start from.
    std::vector<int> queue = {0};
    reached[0] = true;
    for (size_t head = 0; head < queue.size(); ++head) {
      for (int next : edges[static_cast<size_t>(queue[head])]) {
        if (!reached[static_cast<size_t>(next)]) {
          reached[static_cast<size_t>(next)] = true;
          queue.push_back(next);
        }
      }
    }
    for (int node = 0; node < count(); ++node) {
      if (alive(node, without) && !reached[static_cast<size_t>(node)]) return false;
    }
    return true;
  }

  bool alive(int node, int without) const {
    return node != without && !cut_[static_cast<size_t>(node)];
  }

  void clearLinksOf(int node) {
    for (Link& link : nodes_[static_cast<size_t>(node)].links) link = emptyLink();
  }

  void clearLinksTo(int target) {
    for (Node& node : nodes_) {
      for (Link& link : node.links) {
        if (link.index == target) link = emptyLink();
      }
    }
  }

  std::vector<Node>& nodes_;
  MapRandom random_;
  std::vector<bool> touched_;
  std::vector<bool> cut_;
};

}  // namespace

int faultsForShare(const std::vector<Node>& nodes, double sharePercent) {
  if (sharePercent <= 0.0) return 0;
  int used = 0;
  for (const Node& node : nodes) {
    for (const Link& link : node.links) used += link.index != kInvalidIndex ? 1 : 0;
  }
  // Example: 400 used slots at 5 percent give 20 faults; at 0.1 percent, 0.4 rounds to 0 and is
  // raised to 1.
  long faults = std::lround(used * sharePercent / 100.0);
  return faults < 1 ? 1 : static_cast<int>(faults);
}

DamageCounts damageMap(std::vector<Node>& nodes, int faults, uint64_t seed) {
  DamageCounts wanted;
  int* kinds[] = {&wanted.outOfRange, &wanted.halfLinks, &wanted.wrongNumbers, &wanted.loneNodes};
  // Round-robin in array order: 6 faults give outOfRange 2, halfLinks 2, wrongNumbers 1 and
  // loneNodes 1.
  for (int fault = 0; fault < faults; ++fault) *kinds[fault % 4] += 1;
  return damageMap(nodes, wanted, seed);
}

DamageCounts damageMap(std::vector<Node>& nodes, const DamageCounts& wanted, uint64_t seed) {
  DamageCounts done;
  // pick needs a node besides 0, so with fewer than two nodes nothing is done.
  if (nodes.size() < 2) return done;
  Damager damager(nodes, seed);
  // Each success counts once; a fault that finds no candidate adds nothing, so done can fall short
  // of wanted.
  for (int i = 0; i < wanted.outOfRange; ++i) done.outOfRange += damager.staleLink() ? 1 : 0;
  for (int i = 0; i < wanted.wrongNumbers; ++i) done.wrongNumbers += damager.wrongNumber() ? 1 : 0;
  for (int i = 0; i < wanted.halfLinks; ++i) done.halfLinks += damager.halfLinks() ? 1 : 0;
  for (int i = 0; i < wanted.loneNodes; ++i) done.loneNodes += damager.loneNode() ? 1 : 0;
  return done;
}

}  // namespace mapgen
