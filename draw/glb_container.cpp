/*
 * Lays out a .glb file in one string: the file header with the total length worked out beforehand,
 * then the JSON chunk, then the binary chunk if there is data. Every record is appended as its raw
 * packed bytes.
 */
#include "draw/glb_container.h"

#include <cstdint>

namespace {

// Rounds up to a multiple of four: 5 becomes 8, while 4 and 0 stay as they are.
size_t paddedToFour(size_t size) { return (size + 3) / 4 * 4; }

template <typename Record>
void appendRecord(std::string& out, const Record& record) {
  out.append(reinterpret_cast<const char*>(&record), sizeof(record));
}

void appendChunk(std::string& out, uint32_t type, const std::string& data, char padding) {
  const size_t padded = paddedToFour(data.size());
  GlbChunkHeader header;
  header.length = static_cast<uint32_t>(padded);
  header.type = type;
  appendRecord(out, header);
  out += data;
  out.append(padded - data.size(), padding);
}

}  // namespace

std::optional<std::string> glbFileBytes(const std::string& json, const std::string& binary) {
  const size_t jsonChunk = sizeof(GlbChunkHeader) + paddedToFour(json.size());
  const size_t binaryChunk =
      binary.empty() ? 0 : sizeof(GlbChunkHeader) + paddedToFour(binary.size());
  // Each size is checked on its own first, so the sum below cannot wrap.
  if (json.size() > UINT32_MAX || binary.size() > UINT32_MAX) return std::nullopt;
  // The sum is taken in 64 bits so that a file past 4 GiB is caught rather than wrapped. For
  // example, "{}" with "abcde" gives 12 + 12 + 16 = 40.
  const uint64_t total = uint64_t{sizeof(GlbHeader)} + jsonChunk + binaryChunk;
  if (total > UINT32_MAX) return std::nullopt;

  std::string out;
  out.reserve(static_cast<size_t>(total));
  GlbHeader header;
  header.magic = kGlbMagic;
  header.version = kGlbVersion;
  header.length = static_cast<uint32_t>(total);
  appendRecord(out, header);
  appendChunk(out, kGlbJsonChunk, json, ' ');
  if (!binary.empty()) appendChunk(out, kGlbBinaryChunk, binary, '\0');
  return out;
}
