/*
 * Reads and writes PWF waypoint files. loadPwf reads the header through InputFile and checks its
 * magic, version and count. It then reads the records one at a time, converts each with
 * pwfNodeToNode, and checks its number. refused turns a failing PwfResult into its Status words.
 * savePwf joins and length-checks the path, then writes makeHeader's header and one nodeToPwfNode
 * record per node through a ReplacingFile. It commits only after every write succeeded.
 */
#include "graph/pwf.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/format_pool.h"
#include "core/input_file.h"
#include "core/local_path.h"
#include "core/replacing_file.h"

namespace {

std::string textField(const char* field, size_t size) {
  // Stops at the first zero byte or after size bytes, whichever comes first, so a full 32-byte
  // author with no terminator yields exactly 32 characters.
  return std::string(field, strnlen(field, size));
}

// The extension (".pwf") goes; a name too short to have one is kept whole.
std::string mapNameOf(const std::string& fileName) {
  // The ending is not checked, only its length: "map1.pwf" gives "map1", a 40-character name loses
  // its last four characters, and "ab.c" (four characters) is kept whole.
  constexpr size_t kExtensionLength = 4;
  if (fileName.size() <= kExtensionLength) {
    return fileName;
  }
  return fileName.substr(0, fileName.size() - kExtensionLength);
}

PwfHeader makeHeader(const Graph& graph, const char* name) {
  // Zero-initialised, so the unused text bytes are zero. Since the map name copy takes at most 31
  // bytes, its last byte always stays zero.
  PwfHeader header{};
  std::memcpy(header.magic, kPwfMagic, sizeof(header.magic));
  header.version = kPwfVersion;
  header.count = static_cast<int32_t>(graph.nodes.size());
  // The author field needs no terminating zero; the map name always has one.
  std::memcpy(header.author, graph.author.data(), std::min(graph.author.size(), kPwfTextSize));
  const std::string mapName = mapNameOf(name);
  std::memcpy(header.mapName, mapName.data(), std::min(mapName.size(), kPwfTextSize - 1));
  return header;
}

// A file the loader refuses, with the words for why.
PwfLoad refused(PwfResult result) {
  // The default words apply to the two results with no case of their own, OpenFailed and Ok.
  const char* why = "the file holds no nodes";
  switch (result) {
    case PwfResult::BadVersion:
      why = "not a PWF version 7 file";
      break;
    case PwfResult::BadHeader:
      why = "no PWF header";
      break;
    case PwfResult::BadCount:
      why = "node count out of range";
      break;
    case PwfResult::ShortNode:
      why = "the file ends inside a node record";
      break;
    case PwfResult::BadNumber:
      why = "a node number is out of range";
      break;
    case PwfResult::OpenFailed:
    case PwfResult::Ok:
      break;
  }
  return {result, Status::failure(why)};
}

}  // namespace

Node pwfNodeToNode(const PwfNode& record) {
  Node node;
  node.number = record.number;
  node.flags = record.flags;
  node.origin = record.origin;
  // PWF stores only the x and y of start and end, so z is 0. Light, display and vis keep Node's
  // zero defaults.
  node.start = Vec3{record.startX, record.startY, 0.0f};
  node.end = Vec3{record.endX, record.endY, 0.0f};
  node.radius = record.radius;
  for (int32_t slot = 0; slot < kMaxLinks; ++slot) {
    Link& link = node.links[slot];
    link.index = record.index[slot];
    link.flags = record.linkFlags[slot];
    link.velocity = record.velocity[slot];
    link.distance = record.distance[slot];
  }
  return node;
}

PwfNode nodeToPwfNode(const Node& node) {
  PwfNode record{};
  record.number = node.number;
  record.flags = node.flags;
  record.origin = node.origin;
  record.radius = node.radius;
  record.startX = node.start.x;
  record.startY = node.start.y;
  record.endX = node.end.x;
  record.endY = node.end.y;
  for (int32_t slot = 0; slot < kMaxLinks; ++slot) {
    const Link& link = node.links[slot];
    record.index[slot] = link.index;
    record.linkFlags[slot] = link.flags;
    record.velocity[slot] = link.velocity;
    record.distance[slot] = link.distance;
  }
  record.stand = node.vis.stand;
  record.crouch = node.vis.crouch;
  return record;
}

PwfLoad loadPwf(Graph& graph, const char* path) {
  InputFile file(path);
  if (!file.isOpen()) {
    // errno is saved at once, because building the message strings could change it.
    const int error = errno;
    return {PwfResult::OpenFailed,
            Status::systemFailure("unable to open " + std::string(path), error)};
  }
  PwfHeader header;
  // A file shorter than the 80-byte header is refused as BadHeader, the same result as a wrong
  // magic.
  if (!file.readWhole(&header, sizeof(header))) {
    return refused(PwfResult::BadHeader);
  }
  // The author is taken before the magic is judged.
  graph.author = textField(header.author, sizeof(header.author));
  if (std::memcmp(header.magic, kPwfMagic, kPwfMagicCompared) != 0) {
    return refused(PwfResult::BadHeader);
  }
  if (header.version != kPwfVersion) {
    return refused(PwfResult::BadVersion);
  }
  // Only 0 and counts above 1024 are refused. A negative count passes, the loop below reads
  // nothing, and the load returns Ok with no nodes.
  if (header.count == 0 || header.count > kMaxPwfNodes) {
    return refused(PwfResult::BadCount);
  }
  // Nodes are cleared only after the header is accepted, so earlier refusals leave the caller's
  // nodes untouched. Records read before a ShortNode or BadNumber stay in the graph.
  graph.nodes.clear();
  for (int32_t i = 0; i < header.count; ++i) {
    PwfNode record;
    if (!file.readWhole(&record, sizeof(record))) {
      return refused(PwfResult::ShortNode);
    }
    const Node node = pwfNodeToNode(record);
    // The number may equal the count: with count 3, numbers 0 to 3 are accepted.
    if (node.number < 0 || node.number > header.count) {
      return refused(PwfResult::BadNumber);
    }
    graph.nodes.push_back(node);
  }
  return {PwfResult::Ok, Status()};
}

Status savePwf(const Graph& graph, const char* name, const char* directory) {
  const std::string path = joinPath(directory, name);
  // A cut path would name another file.
  if (!fitsFormatPool(path.c_str())) {
    return Status::failure("the path " + path + " is too long");
  }
  // A failed save leaves an older file of the same name as it was.
  ReplacingFile file(path);
  if (!file.open()) {
    const int error = errno;
    return fileFailure("unable to create " + path, path, error);
  }
  const PwfHeader header = makeHeader(graph, name);
  bool written = file.write(&header, sizeof(header));
  // Stops at the first failed write; written stays false and the error is taken from errno below.
  for (size_t i = 0; written && i < graph.nodes.size(); ++i) {
    const PwfNode record = nodeToPwfNode(graph.nodes[i]);
    written = file.write(&record, sizeof(record));
  }
  // Commit runs only when every write succeeded. errno then holds the reason from whichever step
  // failed.
  if (!written || !file.commit()) {
    const int error = errno;
    return fileFailure("unable to write " + path, path, error);
  }
  return Status();
}
