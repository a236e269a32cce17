// PWF files laid out byte by byte, field by field, and the small builders
// of linked nodes: the map generator writes its sample files with them, and
// the tests use them to compare the program's loaders with bytes laid out by
// hand, independent of the program's own savers.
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

}  // namespace fixture
