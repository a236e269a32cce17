/*
 * Sorts the links between shown nodes into two-way pairs, kept once with the lower index first,
 * and one-way pairs. For each shown node it takes every distinct node it links to, skips targets
 * that are not shown, and checks whether the target names it back.
 */
#include "draw/link_pairs.h"

#include <cstddef>

#include "draw/node_reach.h"

namespace {

// The slots of `node` that join it to another node, each target once.
std::vector<int32_t> targetsOf(const Node& node, int32_t self, size_t count) {
  std::vector<int32_t> targets;
  for (const Link& link : node.links) {
    if (!linksToOtherNode(link, self, count)) continue;
    bool seen = false;
    // The same target named in several slots counts once, so two slots pointing at one node still
    // give a single pair.
    for (int32_t target : targets) seen = seen || target == link.index;
    if (!seen) targets.push_back(link.index);
  }
  return targets;
}

bool linksBack(const Node& target, int32_t from) {
  for (const Link& link : target.links) {
    if (link.index == from) return true;
  }
  return false;
}

}  // namespace

LinkPairs linkPairs(const std::vector<Node>& nodes, const std::vector<bool>& shown) {
  LinkPairs pairs;
  for (size_t i = 0; i < nodes.size() && i < shown.size(); ++i) {
    if (!shown[i]) continue;
    const int32_t from = static_cast<int32_t>(i);
    for (int32_t to : targetsOf(nodes[i], from, nodes.size())) {
      const size_t target = static_cast<size_t>(to);
      if (target >= shown.size() || !shown[target]) continue;
      // Any slot of the target naming `from` counts as a way back. From node 1 the pair (1, 0)
      // adds nothing, because node 0 already added (0, 1).
      if (!linksBack(nodes[target], from)) {
        pairs.oneWay.emplace_back(from, to);
      } else if (from < to) {
        pairs.twoWay.emplace_back(from, to);
      }
    }
  }
  return pairs;
}
