// PWF version 7 waypoint files: the older, uncompressed format that graph
// files replace. A file is one PwfHeader followed by one PwfNode per node,
// nothing in between and nothing after.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/status.h"
#include "graph/graph.h"
#include "graph/node.h"

constexpr char kPwfMagic[8] = "PODWAY!";
// Only the visible characters of the magic are compared on load.
constexpr size_t kPwfMagicCompared = 7;
constexpr int32_t kPwfVersion = 7;
constexpr size_t kPwfTextSize = 32;

#pragma pack(push, 1)

struct PwfHeader {
  char magic[8];
  int32_t version;
  int32_t count;
  char mapName[kPwfTextSize];
  char author[kPwfTextSize];
};

// The link data is kept as four parallel arrays; entry i of each belongs to
// link slot i.
struct PwfNode {
  int32_t number;
  int32_t flags;
  Vec3 origin;
  float radius;
  float startX;
  float startY;
  float endX;
  float endY;
  int16_t index[8];
  uint16_t linkFlags[8];
  Vec3 velocity[8];
  int32_t distance[8];
  uint16_t stand;
  uint16_t crouch;
};

#pragma pack(pop)

static_assert(sizeof(PwfHeader) == 80, "PwfHeader is 80 bytes");
static_assert(offsetof(PwfHeader, magic) == 0, "PwfHeader::magic offset");
static_assert(offsetof(PwfHeader, version) == 8, "PwfHeader::version offset");
static_assert(offsetof(PwfHeader, count) == 12, "PwfHeader::count offset");
static_assert(offsetof(PwfHeader, mapName) == 16, "PwfHeader::mapName offset");
static_assert(offsetof(PwfHeader, author) == 48, "PwfHeader::author offset");

static_assert(sizeof(PwfNode) == 204, "PwfNode is 204 bytes");
static_assert(offsetof(PwfNode, number) == 0, "PwfNode::number offset");
static_assert(offsetof(PwfNode, flags) == 4, "PwfNode::flags offset");
static_assert(offsetof(PwfNode, origin) == 8, "PwfNode::origin offset");
static_assert(offsetof(PwfNode, radius) == 20, "PwfNode::radius offset");
static_assert(offsetof(PwfNode, startX) == 24, "PwfNode::startX offset");
static_assert(offsetof(PwfNode, startY) == 28, "PwfNode::startY offset");
static_assert(offsetof(PwfNode, endX) == 32, "PwfNode::endX offset");
static_assert(offsetof(PwfNode, endY) == 36, "PwfNode::endY offset");
static_assert(offsetof(PwfNode, index) == 40, "PwfNode::index offset");
static_assert(offsetof(PwfNode, linkFlags) == 56, "PwfNode::linkFlags offset");
static_assert(offsetof(PwfNode, velocity) == 72, "PwfNode::velocity offset");
static_assert(offsetof(PwfNode, distance) == 168, "PwfNode::distance offset");
static_assert(offsetof(PwfNode, stand) == 200, "PwfNode::stand offset");
static_assert(offsetof(PwfNode, crouch) == 202, "PwfNode::crouch offset");

enum class PwfResult : int32_t {
  BadVersion = 0,
  BadHeader = 1,
  BadCount = 2,
  ShortNode = 3,
  BadNumber = 4,
  OpenFailed = 5,
  Ok = 6,
};

// What loadPwf made of a file: the code, and unless it is Ok the reason in
// words ("the file ends inside a node record"), with the system's reason
// after OpenFailed.
struct PwfLoad {
  PwfResult result;
  Status status;
};

// Replaces graph.nodes with the records of the file at path (as given) and
// graph.author with the header's author. The camp points stay as the file
// has them (see repair/camp_directions.h). Reports nothing but its result;
// after ShortNode or BadNumber the nodes read so far remain.
PwfLoad loadPwf(Graph& graph, const char* path);

// The graph node of one PWF record. The record's stand and crouch values are
// not taken over, and light and display stay 0.
Node pwfNodeToNode(const PwfNode& record);

// The PWF record of one graph node; the z parts of start and end, light and
// display have no place in it.
PwfNode nodeToPwfNode(const Node& node);

// Writes graph.nodes and graph.author as "<directory>/<name>" (<name> alone
// when it is an absolute path), replacing whatever lies there. The header's
// map field takes name minus a four-byte ".pwf" ending. Succeeds only when
// the whole file was written and closed; a failure says which step the system
// refused ("unable to create PATH", "unable to write PATH") and why. A path
// too long for a message buffer is refused rather than cut.
Status savePwf(const Graph& graph, const char* name, const char* directory);
