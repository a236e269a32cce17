// ULZ: the byte-oriented LZ77 coder of graph payloads. A stream is a series of
// sequences (token, literal run, match) with a 128 KiB window and no header,
// length or checksum of its own; the graph header carries the sizes.
//
// The compressor's parsing decisions are fixed, so the same input always gives
// the same bytes: files written twice from the same nodes are identical.
#pragma once

#include <cstdint>

// Work tables of the compressor (2.5 MiB). Keep them on the heap, one set per
// thread, and reuse them: only construction clears anything. A call stamps
// the positions it records in `head` with `base` + position, so entries below
// `base` are leftovers of earlier calls and are read as "no position".
struct UlzTables {
  static constexpr int32_t kHashBits = 19;
  static constexpr int32_t kHeadSize = 1 << kHashBits;
  static constexpr int32_t kWindowSize = 1 << 17;
  static constexpr int32_t kWindowMask = kWindowSize - 1;
  // Stamps stay below this, so a leftover minus `base` is always negative
  // as a 32-bit signed number.
  static constexpr uint32_t kStampLimit = uint32_t{1} << 31;

  UlzTables();

  // Stamp of position 0 in the next call; every head entry is below it.
  uint32_t base;
  // Stamp of the newest position of each hash value.
  uint32_t head[kHeadSize];
  // Entry p & kWindowMask: the previous position with the same hash as p in
  // the same call, negative for none. Plain positions, not stamps: following
  // a chain is the compressor's inner loop, and a subtraction on every step
  // costs measurably.
  int32_t chain[kWindowSize];
};

// The calling thread's own tables, made on its first call and kept until it
// ends: a worker that saves many graphs fills them once, not once per file.
UlzTables& ulzThreadTables();

// Compresses length bytes into output, which must hold ulzCompressBound(length)
// bytes. Returns the number of bytes written; 0 for a length of 0 or less.
int32_t ulzCompress(UlzTables& tables, const uint8_t* input, int32_t length, uint8_t* output);

// Decompresses a whole stream into at most limit bytes. Answers how many
// bytes came out; -1 for a malformed stream or one that would overflow the
// limit. Never reads outside the input nor writes past output + limit,
// whatever the stream says; bytes written before a failure stay in place.
int32_t ulzDecompress(const uint8_t* input, int32_t length, uint8_t* output, int32_t limit);

// The largest output ulzCompress can produce for length bytes.
int32_t ulzCompressBound(int32_t length);
