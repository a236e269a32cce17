/*
 * Answers both reachability questions with one breadth-first search from node 0: forward along
 * each node's links, and backward over a reversed copy of the links built once as offset and
 * source arrays. Links whose index falls outside the array, including unused negative ones, are
 * skipped in both directions, so the two searches agree on which links count. The array must not
 * be empty, since the search marks node 0 before it looks at anything.
 */
#include "repair/reachability.h"

#include <cstddef>
#include <cstdint>

namespace {

// An unused link holds a negative index, so the bounds check leaves it out too.
bool followable(const Link& link, int32_t count) { return link.index >= 0 && link.index < count; }

int32_t nodeCount(const std::vector<Node>& nodes) { return static_cast<int32_t>(nodes.size()); }

// Breadth-first search from node 0 over an adjacency given as `targetsOf`.
template <typename TargetsOf>
std::vector<char> markFromZero(size_t count, TargetsOf targetsOf) {
  std::vector<char> marked(count, 0);
  std::vector<int32_t> queue;
  queue.reserve(count);
  // Node 0 is marked before the loop, so an empty array would write out of bounds; the queue only
  // grows, so head visits each reached node once.
  marked[0] = 1;
  queue.push_back(0);
  for (size_t head = 0; head < queue.size(); ++head) {
    targetsOf(queue[head], [&](int32_t target) {
      if (!marked[static_cast<size_t>(target)]) {
        marked[static_cast<size_t>(target)] = 1;
        queue.push_back(target);
      }
    });
  }
  return marked;
}

// The links of the graph turned around, stored compactly: the sources that
// link to position p are sources[offsets[p] .. offsets[p + 1]).
struct ReversedLinks {
  std::vector<int32_t> offsets;
  std::vector<int32_t> sources;
};

template <typename Visit>
void forEachLink(const std::vector<Node>& nodes, Visit visit) {
  const int32_t count = nodeCount(nodes);
  for (int32_t from = 0; from < count; ++from) {
    for (const Link& link : nodes[static_cast<size_t>(from)].links) {
      if (followable(link, count)) {
        visit(from, link.index);
      }
    }
  }
}

ReversedLinks reverseLinks(const std::vector<Node>& nodes) {
  ReversedLinks reversed;
  reversed.offsets.assign(nodes.size() + 1, 0);
  // Counting sort: each link adds one at offsets[to + 1], and the prefix sum below turns counts
  // into start positions. Example: links 0→1, 2→1 and 1→0 over three nodes give counts {0,1,2,0},
  // then offsets {0,1,3,3}.
  forEachLink(nodes, [&](int32_t, int32_t to) { reversed.offsets[static_cast<size_t>(to) + 1]++; });
  for (size_t position = 0; position < nodes.size(); ++position) {
    reversed.offsets[position + 1] += reversed.offsets[position];
  }
  reversed.sources.resize(static_cast<size_t>(reversed.offsets.back()));
  // Each node's next free place in sources; the second pass writes the sources of each target in
  // ascending order of from.
  std::vector<int32_t> fill(reversed.offsets.begin(), reversed.offsets.end() - 1);
  forEachLink(nodes, [&](int32_t from, int32_t to) {
    reversed.sources[static_cast<size_t>(fill[static_cast<size_t>(to)]++)] = from;
  });
  return reversed;
}

}  // namespace

std::vector<char> reachedFromStart(const std::vector<Node>& nodes) {
  const int32_t count = nodeCount(nodes);
  return markFromZero(nodes.size(), [&](int32_t from, auto&& visit) {
    for (const Link& link : nodes[static_cast<size_t>(from)].links) {
      if (followable(link, count)) {
        visit(link.index);
      }
    }
  });
}

std::vector<char> reachingStart(const std::vector<Node>& nodes) {
  const ReversedLinks reversed = reverseLinks(nodes);
  return markFromZero(nodes.size(), [&](int32_t to, auto&& visit) {
    const size_t begin = static_cast<size_t>(reversed.offsets[static_cast<size_t>(to)]);
    const size_t end = static_cast<size_t>(reversed.offsets[static_cast<size_t>(to) + 1]);
    for (size_t at = begin; at < end; ++at) {
      visit(reversed.sources[at]);
    }
  });
}
