// The binary container of glTF 2.0 (".glb"): a header, then the model's JSON
// text and its binary data, each in a chunk of its own. Readers take the
// chunks without copying them, so every chunk starts and ends on a 4-byte
// boundary; the JSON chunk is padded with blanks (still valid JSON) and the
// binary chunk with zero bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "file records are read and written as raw little-endian bytes"
#endif

#pragma pack(push, 1)

struct GlbHeader {
  uint32_t magic = 0;
  uint32_t version = 0;
  uint32_t length = 0;  // of the whole file, this header included
};

struct GlbChunkHeader {
  uint32_t length = 0;  // of the chunk's data, padding included, this header not
  uint32_t type = 0;
};

#pragma pack(pop)

static_assert(sizeof(GlbHeader) == 12, "GlbHeader is 12 bytes");
static_assert(offsetof(GlbHeader, magic) == 0 && offsetof(GlbHeader, version) == 4 &&
                  offsetof(GlbHeader, length) == 8,
              "GlbHeader layout");
static_assert(sizeof(GlbChunkHeader) == 8, "GlbChunkHeader is 8 bytes");
static_assert(offsetof(GlbChunkHeader, length) == 0 && offsetof(GlbChunkHeader, type) == 4,
              "GlbChunkHeader layout");

// The four characters of each tag, read as one little-endian number.
constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kGlbVersion = 2;
constexpr uint32_t kGlbJsonChunk = 0x4E4F534A;    // "JSON"
constexpr uint32_t kGlbBinaryChunk = 0x004E4942;  // "BIN\0"

// The bytes of a .glb file holding `json` and `binary`; an empty `binary`
// leaves the binary chunk out, as a model without data has none. Nothing
// when the file would pass the 4 GiB its 32-bit lengths can tell.
std::optional<std::string> glbFileBytes(const std::string& json, const std::string& binary);
