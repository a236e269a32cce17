// The node record of a navigation graph. Graph files store the node array
// byte for byte, so every record here is a file format: packed, little-endian,
// no padding, and checked field by field below.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "file records are read and written as raw little-endian bytes"
#endif

#pragma pack(push, 1)

struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

struct Link {
  Vec3 velocity;
  int32_t distance = 0;
  uint16_t flags = 0;
  int16_t index = 0;
};

struct NodeVisibility {
  uint16_t stand = 0;
  uint16_t crouch = 0;
};

struct Node {
  int32_t number = 0;
  int32_t flags = 0;
  Vec3 origin;
  Vec3 start;
  Vec3 end;
  float radius = 0.0f;
  float light = 0.0f;
  float display = 0.0f;
  Link links[8];
  NodeVisibility vis;
};

#pragma pack(pop)

namespace NodeFlag {
// The camp-direction repair takes a lower eye for crouching spots.
constexpr int32_t Crouch = 0x04;
// A camping spot: its start and end hold the view angles the pictures draw.
constexpr int32_t Camp = 0x08;
// A link between two nodes that both carry this bit is never thinned out.
constexpr int32_t KeepPair = 0x20;
}  // namespace NodeFlag

namespace LinkFlag {
// A link carrying this bit is never thinned out.
constexpr uint16_t Keep = 0x01;
}  // namespace LinkFlag

constexpr int32_t kMaxNodes = 2048;
constexpr int32_t kMaxPwfNodes = 1024;
constexpr int32_t kMaxLinks = 8;
constexpr int32_t kInvalidIndex = -1;
constexpr int32_t kNodeSize = 220;

// The empty link slot as the repairs write it. A zero-filled Link would not
// do: index 0 is a real target.
inline Link emptyLink() {
  Link link;
  link.index = kInvalidIndex;
  return link;
}

static_assert(sizeof(Vec3) == 12, "Vec3 is 12 bytes");
static_assert(offsetof(Vec3, x) == 0 && offsetof(Vec3, y) == 4 && offsetof(Vec3, z) == 8,
              "Vec3 layout");

static_assert(sizeof(Link) == 20, "Link is 20 bytes");
static_assert(offsetof(Link, velocity) == 0, "Link::velocity offset");
static_assert(offsetof(Link, distance) == 12, "Link::distance offset");
static_assert(offsetof(Link, flags) == 16, "Link::flags offset");
static_assert(offsetof(Link, index) == 18, "Link::index offset");

static_assert(sizeof(Node) == kNodeSize, "Node is 220 bytes");
static_assert(offsetof(Node, number) == 0, "Node::number offset");
static_assert(offsetof(Node, flags) == 4, "Node::flags offset");
static_assert(offsetof(Node, origin) == 8, "Node::origin offset");
static_assert(offsetof(Node, start) == 20, "Node::start offset");
static_assert(offsetof(Node, end) == 32, "Node::end offset");
static_assert(offsetof(Node, radius) == 44, "Node::radius offset");
static_assert(offsetof(Node, light) == 48, "Node::light offset");
static_assert(offsetof(Node, display) == 52, "Node::display offset");
static_assert(offsetof(Node, links) == 56, "Node::links offset");
static_assert(offsetof(Node, vis) == 216, "Node::vis offset");
static_assert(offsetof(Node, vis) + offsetof(NodeVisibility, crouch) == 218,
              "Node::vis.crouch offset");

// Records are moved to and from files as raw bytes.
static_assert(sizeof(float) == 4, "floats must be IEEE single precision");
