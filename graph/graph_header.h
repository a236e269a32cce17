// The fixed headers of a graph file: GraphHeader in front of the compressed
// node array, ExtenHeader behind it when GraphOption::Exten is set.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

struct GraphHeader {
  int32_t magic = 0;
  int32_t version = 0;
  int32_t options = 0;
  int32_t length = 0;
  int32_t compressed = 0;
  int32_t uncompressed = 0;
};

struct ExtenHeader {
  char author[32] = {};
  int32_t mapSize = 0;
  char modified[32] = {};
};

#pragma pack(pop)

// The loader takes the author from this many leading bytes of the extension
// header, up to the first zero. An author field without a zero therefore runs
// on into mapSize and modified, which is how files of this family have always
// been read.
constexpr size_t kExtenAuthorBytes = 64;

namespace GraphOption {
constexpr int32_t Compressed = 0x08;
constexpr int32_t Repaired = 0x20;
constexpr int32_t Exten = 0x40;
}  // namespace GraphOption

// "OVRO" is what this program writes; "UBOT" files of the same family load too.
constexpr int32_t kGraphMagic = 0x4F52564F;
constexpr int32_t kGraphMagicAlt = 0x544F4255;
constexpr int32_t kGraphVersion = 1;

static_assert(sizeof(GraphHeader) == 24, "GraphHeader is 24 bytes");
static_assert(offsetof(GraphHeader, magic) == 0, "GraphHeader::magic offset");
static_assert(offsetof(GraphHeader, version) == 4, "GraphHeader::version offset");
static_assert(offsetof(GraphHeader, options) == 8, "GraphHeader::options offset");
static_assert(offsetof(GraphHeader, length) == 12, "GraphHeader::length offset");
static_assert(offsetof(GraphHeader, compressed) == 16, "GraphHeader::compressed offset");
static_assert(offsetof(GraphHeader, uncompressed) == 20, "GraphHeader::uncompressed offset");

static_assert(sizeof(ExtenHeader) == 68, "ExtenHeader is 68 bytes");
static_assert(offsetof(ExtenHeader, author) == 0, "ExtenHeader::author offset");
static_assert(offsetof(ExtenHeader, mapSize) == 32, "ExtenHeader::mapSize offset");
static_assert(offsetof(ExtenHeader, modified) == 36, "ExtenHeader::modified offset");
