#include "draw/node_reach.h"

#include <cstddef>

#include "repair/reachability.h"

namespace {

bool leadsNowhere(const Node& node, int32_t self, size_t count) {
  for (const Link& link : node.links) {
    if (linksToOtherNode(link, self, count)) return false;
  }
  return true;
}

}  // namespace

bool linksToOtherNode(const Link& link, int32_t self, size_t count) {
  return link.index >= 0 && static_cast<size_t>(link.index) < count && link.index != self;
}

std::vector<bool> cutOffNodes(const std::vector<Node>& nodes) {
  if (nodes.empty()) return {};
  // A link to the node itself joins nothing, so the repair's searches, which
  // follow it, mark the same nodes as searches that skip it would.
  const std::vector<char> fromZero = reachedFromStart(nodes);
  const std::vector<char> toZero = reachingStart(nodes);
  std::vector<bool> cutOff(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const bool deadEnd = leadsNowhere(nodes[i], static_cast<int32_t>(i), nodes.size());
    cutOff[i] = deadEnd || !fromZero[i] || !toZero[i];
  }
  return cutOff;
}
