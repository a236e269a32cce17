// A deterministic generator of plausible navigation graphs for benchmarks:
// nodes spread over a map on a few floors, each linked to its near
// neighbours with their distances, mixed node and link flags, camp
// directions on a few nodes. The same count and seed always give the same
// bytes, on every platform (no standard distributions, whose results differ
// between libraries).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "graph/node.h"

namespace bench {

class GraphRandom {
 public:
  explicit GraphRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  uint32_t next() {
    // xorshift64*: fast, and fully defined by this code.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
  }

  // 0 .. bound - 1
  uint32_t below(uint32_t bound) { return next() % bound; }

  // A coordinate as level editors leave them: mostly whole or half units.
  float coordinate(int32_t low, int32_t high) {
    float whole = static_cast<float>(low + static_cast<int32_t>(below(
                                               static_cast<uint32_t>(high - low))));
    switch (below(4)) {
      case 0:
        return whole + 0.5f;
      case 1:
        return whole + static_cast<float>(below(1000)) / 1000.0f;
      default:
        return whole;
    }
  }

 private:
  uint64_t state_;
};

inline float distanceBetween(const Vec3& a, const Vec3& b) {
  float dx = a.x - b.x;
  float dy = a.y - b.y;
  float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// `count` nodes at the origin, every link slot empty: the start of graphs
// that tests lay out by hand.
inline std::vector<Node> unlinkedNodes(size_t count) {
  std::vector<Node> nodes(count);
  for (Node& node : nodes) {
    for (Link& link : node.links) link = emptyLink();
  }
  return nodes;
}

// `count` nodes whose links are the given (from, to) pairs, each in the
// first free slot of its node in the order given.
inline std::vector<Node> nodesWithLinks(int count,
                                        std::initializer_list<std::pair<int, int>> links) {
  std::vector<Node> nodes = unlinkedNodes(static_cast<size_t>(count));
  std::vector<int> used(static_cast<size_t>(count), 0);
  for (const auto& [from, to] : links) {
    nodes[static_cast<size_t>(from)].links[used[static_cast<size_t>(from)]++].index =
        static_cast<int16_t>(to);
  }
  return nodes;
}

// `count` nodes, each linked to up to eight of its nearest neighbours.
inline std::vector<Node> generateGraph(int32_t count, uint64_t seed = 1) {
  GraphRandom random(seed);
  std::vector<Node> nodes(static_cast<size_t>(count));
  // The map grows with the graph so that neighbours stay about as close.
  const int32_t half = 256 + static_cast<int32_t>(std::sqrt(static_cast<double>(count)) * 96.0);
  static const float kFloors[] = {-164.0f, -36.0f, 36.0f, 100.0f, 228.0f};
  static const float kRadii[] = {0.0f, 0.0f, 32.0f, 48.0f, 64.0f, 96.0f, 128.0f};
  for (int32_t i = 0; i < count; ++i) {
    Node& node = nodes[static_cast<size_t>(i)];
    node.number = i;
    node.origin = {random.coordinate(-half, half), random.coordinate(-half, half),
                   kFloors[random.below(5)]};
    uint32_t kind = random.below(100);
    if (kind < 12) node.flags |= NodeFlag::Crouch;
    if (kind >= 12 && kind < 16) node.flags |= 0x02;  // ladder
    if (kind >= 16 && kind < 22) node.flags |= 0x08 | 0x100;  // camp spot
    if (kind >= 22 && kind < 25) node.flags |= NodeFlag::KeepPair;
    if (random.below(10) == 0) node.flags |= 0x80;
    node.radius = kRadii[random.below(7)];
    if (node.flags & 0x08) {
      node.start = {random.coordinate(-90, 90), random.coordinate(-180, 180), 0.0f};
      node.end = {random.coordinate(-90, 90), random.coordinate(-180, 180), 0.0f};
    }
    node.vis.stand = static_cast<uint16_t>(random.below(4) == 0 ? 0 : random.next());
    node.vis.crouch = static_cast<uint16_t>(random.below(4) == 0 ? 0 : random.next());
    for (Link& link : node.links) link = emptyLink();
  }

  std::vector<std::pair<float, int32_t>> near;
  for (int32_t i = 0; i < count; ++i) {
    Node& node = nodes[static_cast<size_t>(i)];
    near.clear();
    for (int32_t j = 0; j < count; ++j) {
      if (j != i) {
        near.emplace_back(distanceBetween(node.origin, nodes[static_cast<size_t>(j)].origin), j);
      }
    }
    const size_t wanted = std::min<size_t>(near.size(), 2 + random.below(7));
    std::partial_sort(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(wanted),
                      near.end());
    for (size_t k = 0; k < wanted; ++k) {
      Link& link = node.links[k];
      link.index = static_cast<int16_t>(near[k].second);
      link.distance = static_cast<int32_t>(near[k].first);
      uint32_t kind = random.below(20);
      if (kind == 0) link.flags = LinkFlag::Keep;
      if (kind == 1) link.flags = 0x02;  // jump: carries a velocity
      if (kind == 2) link.flags = 0x04;
      if (link.flags == 0x02) {
        link.velocity = {random.coordinate(-300, 300), random.coordinate(-300, 300),
                         random.coordinate(150, 300)};
      }
    }
  }
  return nodes;
}

}  // namespace bench
