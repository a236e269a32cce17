// Builds PWF and graph files byte by byte, field by field, for tests and the
// sample-data generator. Independent of the program's own loaders and savers,
// so that a test compares what they do with bytes laid out by hand.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "graph/node.h"

namespace fixture {

template <typename T>
void put(std::string& out, T value) {
  static_assert(std::is_arithmetic<T>::value, "numbers only");
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));  // little-endian machines only (see graph/node.h)
  out.append(bytes, sizeof(T));
}

// The text cut to `size` bytes and zero-padded to it.
inline void putText(std::string& out, const std::string& text, size_t size) {
  std::string field = text.substr(0, size);
  field.resize(size, '\0');
  out += field;
}

inline void putVec(std::string& out, const Vec3& v) {
  put(out, v.x);
  put(out, v.y);
  put(out, v.z);
}

struct PwfHeaderFields {
  std::string magic = std::string("PODWAY!\0", 8);
  int32_t version = 7;
  int32_t count = -1;  // -1: the number of nodes given
  std::string mapName;
  std::string author;
};

inline std::string pwfHeaderBytes(const PwfHeaderFields& fields, int32_t nodeCount) {
  std::string out;
  putText(out, fields.magic, 8);
  put(out, fields.version);
  put(out, fields.count == -1 ? nodeCount : fields.count);
  putText(out, fields.mapName, 32);
  putText(out, fields.author, 32);
  return out;
}

// One 204-byte PWF record: start and end keep x and y only; the link data is
// four parallel arrays.
inline std::string pwfRecordBytes(const Node& node) {
  std::string out;
  put(out, node.number);
  put(out, node.flags);
  putVec(out, node.origin);
  put(out, node.radius);
  put(out, node.start.x);
  put(out, node.start.y);
  put(out, node.end.x);
  put(out, node.end.y);
  for (const Link& link : node.links) put(out, link.index);
  for (const Link& link : node.links) put(out, link.flags);
  for (const Link& link : node.links) putVec(out, link.velocity);
  for (const Link& link : node.links) put(out, link.distance);
  put(out, node.vis.stand);
  put(out, node.vis.crouch);
  return out;
}

inline std::string pwfFileBytes(const std::vector<Node>& nodes, const PwfHeaderFields& fields = {}) {
  std::string out = pwfHeaderBytes(fields, static_cast<int32_t>(nodes.size()));
  for (const Node& node : nodes) out += pwfRecordBytes(node);
  return out;
}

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

inline Node makeNode(int32_t number, float x, float y, float z = 0.0f) {
  Node node;
  node.number = number;
  node.origin = Vec3{x, y, z};
  for (Link& link : node.links) link = emptyLink();
  return node;
}

// Adds a link from a to b in a's first free slot; the distance defaults to
// the rounded length of the hop.
inline void addLink(std::vector<Node>& nodes, int a, int b, int32_t distance = -1) {
  const Vec3& from = nodes[a].origin;
  const Vec3& to = nodes[b].origin;
  if (distance < 0) {
    float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    distance = static_cast<int32_t>(std::lround(std::sqrt(dx * dx + dy * dy + dz * dz)));
  }
  for (Link& link : nodes[a].links) {
    if (link.index == kInvalidIndex) {
      link.index = static_cast<int16_t>(b);
      link.distance = distance;
      return;
    }
  }
}

inline void addBoth(std::vector<Node>& nodes, int a, int b, int32_t distance = -1) {
  addLink(nodes, a, b, distance);
  addLink(nodes, b, a, distance);
}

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
