// Builds PWF and graph files byte by byte, field by field, for tests.
// Independent of the program's own loaders and savers, so that a test
// compares what they do with bytes laid out by hand. The PWF pieces and the
// node builders come from the map generator, which writes its sample files
// the same way.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "examples/generate/waypoint_bytes.h"
#include "graph/node.h"

namespace fixture {

// A ULZ stream of literals only: one run, no match.
inline std::string ulzLiteralStream(const std::string& bytes) {
  std::string out;
  size_t run = bytes.size();
  if (run <= 6) {
    out += static_cast<char>(run << 5);
  } else {
    out += static_cast<char>(0xE0);
    size_t value = run - 7;
    while (value >= 128) {
      out += static_cast<char>((value & 127) | 128);
      value = (value - 128) >> 7;
    }
    out += static_cast<char>(value);
  }
  return out + bytes;
}

inline std::string nodeBytes(const Node& node) {
  return std::string(reinterpret_cast<const char*>(&node), sizeof(Node));
}

// A graph file: header, literal-only payload and, when options carry 0x40,
// the extension header with the author.
inline std::string graphFileBytes(const std::vector<Node>& nodes, const std::string& author,
                                  int32_t options = 0x48) {
  std::string raw;
  for (const Node& node : nodes) raw += nodeBytes(node);
  std::string payload = ulzLiteralStream(raw);
  std::string out;
  put(out, int32_t{0x4F52564F});
  put(out, int32_t{1});
  put(out, options);
  put(out, static_cast<int32_t>(nodes.size()));
  put(out, static_cast<int32_t>(payload.size()));
  put(out, static_cast<int32_t>(raw.size()));
  out += payload;
  if (options & 0x40) {
    putText(out, author, 32);
    put(out, int32_t{0});
    putText(out, "", 32);
  }
  return out;
}

// ---- graph shapes

// Nodes on a circle, each linked both ways with its two neighbours. The two
// links of a node lie far apart in angle, so the thinning keeps them all.
inline std::vector<Node> ring(int count, float radius = 500.0f) {
  std::vector<Node> nodes;
  for (int i = 0; i < count; ++i) {
    double angle = 2.0 * 3.14159265358979 * i / count;
    nodes.push_back(makeNode(i, static_cast<float>(radius * std::cos(angle)),
                             static_cast<float>(radius * std::sin(angle))));
  }
  for (int i = 0; i < count; ++i) addBoth(nodes, i, (i + 1) % count);
  return nodes;
}

// A columns x rows grid with links both ways to the four neighbours.
inline std::vector<Node> grid(int columns, int rows, float spacing = 100.0f) {
  std::vector<Node> nodes;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      nodes.push_back(makeNode(r * columns + c, c * spacing, r * spacing));
    }
  }
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      int i = r * columns + c;
      if (c + 1 < columns) addBoth(nodes, i, i + 1);
      if (r + 1 < rows) addBoth(nodes, i, i + columns);
    }
  }
  return nodes;
}

// Node 0 sees node 1 at 0 degrees (distance 100), node 2 at 30 degrees
// (distance 300) and node 3 at 60 degrees (distance 120): the link to node 2
// is a detour that the thinning removes in both directions. Nodes 3, 4, 5
// form a chain, so the graph has 6 nodes. Node 2 has no other link, so
// thinning leaves it cut off unless `spareLink` ties it to node 1 as well.
inline std::vector<Node> detourGraph(bool spareLink) {
  std::vector<Node> nodes;
  nodes.push_back(makeNode(0, 0.0f, 0.0f));
  nodes.push_back(makeNode(1, 100.0f, 0.0f));
  nodes.push_back(makeNode(2, 259.8076f, 150.0f));
  nodes.push_back(makeNode(3, 60.0f, 103.923f));
  nodes.push_back(makeNode(4, 60.0f, 303.923f));
  nodes.push_back(makeNode(5, 60.0f, 503.923f));
  addBoth(nodes, 0, 1, 100);
  addBoth(nodes, 0, 2, 300);
  addBoth(nodes, 0, 3, 120);
  addBoth(nodes, 3, 4, 200);
  addBoth(nodes, 4, 5, 200);
  if (spareLink) addBoth(nodes, 1, 2);
  return nodes;
}

inline bool hasLink(const Node& node, int target) {
  for (const Link& link : node.links) {
    if (link.index == target) return true;
  }
  return false;
}

}  // namespace fixture
