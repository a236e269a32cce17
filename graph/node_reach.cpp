/*
 * Marks the nodes cut off from node 0. Only links that pass linksToOtherNode count. Adjacency is
 * built twice in CSR form, once forward and once reversed, and a breadth-first search from node 0
 * runs over each. A node is cut off when it has no followable outgoing link, cannot be reached
 * from node 0, or cannot reach node 0.
 */
#include "graph/node_reach.h"

#include <cstddef>

namespace {

// Forward and backward adjacency in one flat array each (CSR form), built
// from the followable links only.
struct Adjacency {
  std::vector<int32_t> first;  // node i's neighbours are targets[first[i] .. first[i+1])
  std::vector<int32_t> targets;
};

// Two passes over the links. The first counts each source's links into first[from + 1]. The prefix
// sum turns those counts into start offsets, and the second pass fills targets. Example: nodes
// with 2, 0 and 1 followable links give first {0, 2, 2, 3}. When reversed, from and to swap, so
// node i's list holds the nodes that link into i.
Adjacency buildAdjacency(const std::vector<Node>& nodes, bool reversed) {
  const size_t count = nodes.size();
  Adjacency graph;
  graph.first.assign(count + 1, 0);
  for (size_t i = 0; i < count; ++i) {
    for (const Link& link : nodes[i].links) {
      if (!linksToOtherNode(link, static_cast<int32_t>(i), count)) continue;
      const size_t from = reversed ? static_cast<size_t>(link.index) : i;
      ++graph.first[from + 1];
    }
  }
  for (size_t i = 0; i < count; ++i) graph.first[i + 1] += graph.first[i];
  graph.targets.resize(static_cast<size_t>(graph.first[count]));
  // One write cursor per node, starting at first[i]; after the fill each cursor has reached
  // first[i + 1].
  std::vector<int32_t> next(graph.first.begin(), graph.first.end() - 1);
  for (size_t i = 0; i < count; ++i) {
    for (const Link& link : nodes[i].links) {
      if (!linksToOtherNode(link, static_cast<int32_t>(i), count)) continue;
      const size_t from = reversed ? static_cast<size_t>(link.index) : i;
      const int32_t to = reversed ? static_cast<int32_t>(i) : link.index;
      graph.targets[static_cast<size_t>(next[from]++)] = to;
    }
  }
  return graph;
}

// REQUIRES: the graph has at least one node.
std::vector<bool> reachedFromZero(const Adjacency& graph) {
  // The node count is first.size() - 1. The queue vector is never popped; head walks over it, so
  // each node is visited once.
  std::vector<bool> reached(graph.first.size() - 1, false);
  std::vector<int32_t> queue{0};
  reached[0] = true;
  for (size_t head = 0; head < queue.size(); ++head) {
    const size_t node = static_cast<size_t>(queue[head]);
    for (int32_t k = graph.first[node]; k < graph.first[node + 1]; ++k) {
      const int32_t target = graph.targets[static_cast<size_t>(k)];
      if (reached[static_cast<size_t>(target)]) continue;
      reached[static_cast<size_t>(target)] = true;
      queue.push_back(target);
    }
  }
  return reached;
}

}  // namespace

bool linksToOtherNode(const Link& link, int32_t self, size_t count) {
  // Rejects empty slots (index -1), targets at or beyond count, and links from a node to itself.
  return link.index >= 0 && static_cast<size_t>(link.index) < count && link.index != self;
}

std::vector<bool> cutOffNodes(const std::vector<Node>& nodes) {
  // An empty graph returns an empty result before reachedFromZero, which needs node 0 to exist.
  if (nodes.empty()) return {};
  const Adjacency forward = buildAdjacency(nodes, false);
  const std::vector<bool> fromZero = reachedFromZero(forward);
  const std::vector<bool> toZero = reachedFromZero(buildAdjacency(nodes, true));
  std::vector<bool> cutOff(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    // A node with no followable outgoing link is cut off even when it is reachable, and that
    // includes node 0 itself.
    const bool deadEnd = forward.first[i] == forward.first[i + 1];
    cutOff[i] = deadEnd || !fromZero[i] || !toZero[i];
  }
  return cutOff;
}
