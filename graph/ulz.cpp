#include "graph/ulz.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {

constexpr int32_t kMinMatch = 4;
constexpr int32_t kMaxDistance = UlzTables::kWindowSize - 1;
constexpr int32_t kSearchBudget = 32;
// A four-byte match saves too little to be worth breaking a literal run this
// long: the run would need a longer length number on both sides of it.
constexpr int32_t kLongRun = 135;
// The literal run field of the token holds 0..6 directly; 7 means "7 + number".
constexpr int32_t kRunField = 7;
// The match length field holds lengths 4..18 directly; 15 means "19 + number".
constexpr int32_t kLengthField = 15;
// A variable-length number has at most this many bytes.
constexpr int kMaxNumberBytes = 4;

inline uint32_t load32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, sizeof(value));
  return value;  // the build refuses big-endian targets (graph/node.h)
}

inline uint32_t hashOf(uint32_t fourBytes) {
  return (fourBytes * 0x9E3779B9u) >> (32 - UlzTables::kHashBits);
}

inline uint32_t hashAt(const uint8_t* p) { return hashOf(load32(p)); }

// ---------------------------------------------------------------- compressor

// A match found by a search: `length` 0 when there is none.
struct Match {
  int32_t length;
  int32_t distance;
};

class Compressor {
 public:
  Compressor(UlzTables& tables, const uint8_t* input, int32_t length, uint8_t* output)
      : base_(tables.base), head_(tables.head), chain_(tables.chain), in_(input), n_(length),
        out_(output) {}

  int32_t run() {
    int32_t p = 0;
    int32_t anchor = 0;
    // The search at p, when the lazy step already made it.
    Match known{0, 0};
    bool isKnown = false;
    while (p < n_) {
      // Most searches are followed by one at p + 1: the lazy step's after a
      // match, the next position's after a literal.
      prefetchHead(p + 1);
      Match match = isKnown ? known : longestMatch(p, Match{0, 0});
      isKnown = false;
      const int32_t literals = p - anchor;
      if (match.length == kMinMatch && literals >= kLongRun) {
        match.length = 0;
      }
      // The lazy step: a match at p + 1 at least one byte longer drops this
      // one. Its comparison may not reach past the input.
      if (match.length >= kMinMatch && literals != 6 && p + 1 + match.length + 1 <= n_) {
        const Match later = longestMatch(p + 1, match);
        if (later.length > match.length) {
          match.length = 0;
          // Inserting p changes the search at p + 1 only when p joins its
          // chain; otherwise this search is the next one, already made.
          if (hashAt(in_ + p) != hashAt(in_ + p + 1)) {
            known = later;
            isKnown = true;
          }
        }
      }
      if (match.length >= kMinMatch) {
        // The next search starts with a head entry far from the last ones:
        // fetching it now overlaps the wait with the insertions.
        prefetchHead(p + match.length);
        emitSequence(anchor, literals, match.length, match.distance);
        insertRange(p, p + match.length);
        p += match.length;
        anchor = p;
      } else {
        insertRange(p, p + 1);
        p += 1;
      }
    }
    if (anchor < p) {
      emitFinalRun(anchor, p - anchor);
    }
    return static_cast<int32_t>(op_ - out_);
  }

 private:
  // The longest match at p among the newest 32 candidates, if it is longer
  // than `floor`; the nearest wins among equally long ones. Otherwise gives
  // `floor` back. A floor of length 0 gives the longest match there is; a
  // floor of a match at p - 1 gives the lazy step's answer, and when that
  // answer is a longer match it is also the search at p with no floor.
  // REQUIRES: floor.length < n_ - p.
  Match longestMatch(int32_t p, Match floor) const {
    const int32_t maxMatch = n_ - p;
    if (maxMatch < kMinMatch) {
      return floor;
    }
    const uint8_t* current = in_ + p;
    const uint32_t first = load32(current);
    const int32_t limit = std::max(p - UlzTables::kWindowSize, -1);
    Match best = floor;
    // The four bytes ending at best.length: a candidate must match them to
    // be longer, and one load throws most of the others out.
    int32_t tailAt = std::max(best.length - 3, 0);
    uint32_t tail = load32(current + tailAt);
    int32_t s = position(head_[hashAt(current)]);
#pragma GCC unroll 32
    for (int32_t budget = kSearchBudget; s > limit; s = chain_[s & UlzTables::kWindowMask]) {
      const uint8_t* candidate = in_ + s;
      if (load32(candidate + tailAt) == tail && load32(candidate) == first) {
        const int32_t len = kMinMatch + commonLength(candidate + kMinMatch, current + kMinMatch,
                                                     maxMatch - kMinMatch);
        if (len > best.length) {
          best = Match{len, p - s};
          if (len == maxMatch) {
            break;
          }
          tailAt = len - 3;
          tail = load32(current + tailAt);
        }
      }
      if (--budget == 0) {
        break;
      }
    }
    return best;
  }

  // The position a stamp stands for in this call; negative for a leftover of
  // an earlier call, which every search takes as the end of its chain.
  int32_t position(uint32_t stamp) const { return static_cast<int32_t>(stamp - base_); }

  // How many of the first `limit` bytes of a and b are equal.
  static int32_t commonLength(const uint8_t* a, const uint8_t* b, int32_t limit) {
    int32_t len = 0;
    while (limit - len >= 8) {
      uint64_t x;
      uint64_t y;
      std::memcpy(&x, a + len, 8);
      std::memcpy(&y, b + len, 8);
      if (uint64_t diff = x ^ y) {
        return len + static_cast<int32_t>(__builtin_ctzll(diff) >> 3);
      }
      len += 8;
    }
    while (len < limit && a[len] == b[len]) {
      ++len;
    }
    return len;
  }

  void insertRange(int32_t from, int32_t to) {
    // Positions of the last three bytes have no four bytes to hash, and no
    // later search could reach them anyway.
    to = std::min(to, n_ - (kMinMatch - 1));
#pragma GCC unroll 4
    for (int32_t p = from; p < to; ++p) {
      insert(p, hashAt(in_ + p));
    }
  }

  void prefetchHead(int32_t p) const {
    if (p + kMinMatch <= n_) {
      __builtin_prefetch(&head_[hashAt(in_ + p)]);
    }
  }

  void insert(int32_t p, uint32_t hash) {
    chain_[p & UlzTables::kWindowMask] = position(head_[hash]);
    head_[hash] = base_ + static_cast<uint32_t>(p);
  }

  void emitSequence(int32_t anchor, int32_t literals, int32_t best, int32_t dist) {
    const int32_t lengthCode = best - kMinMatch;
    const uint8_t token = static_cast<uint8_t>(((dist >> 12) & 0x10) + std::min(lengthCode, kLengthField));
    if (literals < kRunField) {
      *op_++ = static_cast<uint8_t>((literals << 5) + token);
    } else {
      *op_++ = static_cast<uint8_t>(0xE0 + token);
      writeNumber(static_cast<uint32_t>(literals - kRunField));
    }
    copyLiterals(anchor, literals);
    if (lengthCode >= kLengthField) {
      writeNumber(static_cast<uint32_t>(best - (kMinMatch + kLengthField)));
    }
    *op_++ = static_cast<uint8_t>(dist & 0xFF);
    *op_++ = static_cast<uint8_t>((dist >> 8) & 0xFF);
  }

  void emitFinalRun(int32_t anchor, int32_t literals) {
    if (literals < kRunField) {
      *op_++ = static_cast<uint8_t>(literals << 5);
    } else {
      *op_++ = 0xE0;
      writeNumber(static_cast<uint32_t>(literals - kRunField));
    }
    copyLiterals(anchor, literals);
  }

  void copyLiterals(int32_t anchor, int32_t literals) {
    std::memcpy(op_, in_ + anchor, static_cast<size_t>(literals));
    op_ += literals;
  }

  void writeNumber(uint32_t value) {
    while (value >= 128) {
      *op_++ = static_cast<uint8_t>((value & 127) | 128);
      value = (value - 128) >> 7;
    }
    *op_++ = static_cast<uint8_t>(value);
  }

  const uint32_t base_;
  uint32_t* head_;
  int32_t* chain_;
  const uint8_t* in_;
  int32_t n_;
  uint8_t* out_;
  uint8_t* op_ = out_;
};

static_assert(kMaxDistance == 0x1FFFF, "distances are 17 bits");

// -------------------------------------------------------------- decompressor

// Reads a variable-length number: bytes until one is below 128, at most four,
// each byte added whole at 7 bits per step. False when the input ends first.
inline bool readNumber(const uint8_t*& ip, const uint8_t* end, uint32_t* value) {
  uint32_t sum = 0;
  for (int k = 0; k < kMaxNumberBytes; ++k) {
    if (ip == end) {
      return false;
    }
    uint32_t byte = *ip++;
    sum += byte << (7 * k);
    if (byte < 128) {
      break;
    }
  }
  *value = sum;
  return true;
}

// The same where the caller knows that four bytes are there to read.
inline uint32_t readNumberInRoom(const uint8_t*& ip) {
  uint32_t sum = ip[0];
  if (ip[0] < 128) {
    ip += 1;
    return sum;
  }
  sum += uint32_t{ip[1]} << 7;
  if (ip[1] < 128) {
    ip += 2;
    return sum;
  }
  sum += uint32_t{ip[2]} << 14;
  if (ip[2] < 128) {
    ip += 3;
    return sum;
  }
  sum += uint32_t{ip[3]} << 21;
  ip += 4;
  return sum;
}

// Slack a block copy may write beyond the bytes it must produce.
constexpr size_t kCopySlack = 16;

// The fast loop runs while this much input and output remain. Input: a token,
// a short run read as one 8-byte block, a length number and two distance
// bytes. Output: a short run written as an 8-byte block, then a match of up to
// 64 bytes written as four 16-byte blocks, whatever its length.
constexpr ptrdiff_t kFastInput = 1 + 8 + 4 + 2;
constexpr ptrdiff_t kMatchRoom = 4 * 16;
constexpr ptrdiff_t kFastOutput = (kRunField - 1) + kMatchRoom;
static_assert(kMatchRoom >= (kMinMatch + kLengthField - 1) + static_cast<ptrdiff_t>(kCopySlack),
              "a match without a length number fits the room with the slack of its blocks");
// A long run stays in the fast loop when its 16-byte blocks and the match
// part after it (a length number and two distance bytes) stay in the input.
constexpr ptrdiff_t kLongRunInputSlack = 16;

inline void copy8(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 8); }
inline void copy16(uint8_t* to, const uint8_t* from) { std::memcpy(to, from, 16); }

// Produces len bytes at op from distance bytes back. The caller guarantees
// len + kCopySlack bytes of room at op when `roomy` is set.
inline void copyMatch(uint8_t* op, size_t dist, size_t len, bool roomy) {
  const uint8_t* from = op - dist;
  uint8_t* const end = op + len;
  if (!roomy) {
    while (op < end) {
      *op++ = *from++;
    }
    return;
  }
  if (dist >= 16) {
    do {
      copy16(op, from);
      op += 16;
      from += 16;
    } while (op < end);
    return;
  }
  if (dist == 1) {
    std::memset(op, *from, len);
    return;
  }
  if (dist < 8) {
    // The output repeats with period dist, hence also with any multiple of
    // it. Once a few bytes are in place, blocks can be copied from a multiple
    // of at least 8 bytes back without reading bytes not yet written.
    const size_t period = dist * ((8 + dist - 1) / dist);
    uint8_t* const blockStart = op + (period - dist);
    while (op < blockStart) {
      *op++ = *from++;
    }
    from = op - period;
  }
  while (op < end) {
    copy8(op, from);
    op += 8;
    from += 8;
  }
}

// Copies 32 bytes, all read before any is written.
inline void copy32ReadFirst(uint8_t* to, const uint8_t* from) {
  uint64_t words[4];
  std::memcpy(&words[0], from, 8);
  std::memcpy(&words[1], from + 8, 8);
  std::memcpy(&words[2], from + 16, 8);
  std::memcpy(&words[3], from + 24, 8);
  std::memcpy(to, &words[0], 8);
  std::memcpy(to + 8, &words[1], 8);
  std::memcpy(to + 16, &words[2], 8);
  std::memcpy(to + 24, &words[3], 8);
}

// Writes 24 bytes at op that repeat the `dist` bytes before it, for a
// distance of 8 to 15. Copying blocks from op - dist would read bytes that
// the copy has just written, and such a read waits until the write is done;
// here every read is of bytes written before, and the repeats are put
// together in registers.
inline void copyShortPeriod(uint8_t* op, size_t dist) {
  uint64_t first;
  uint64_t last;
  std::memcpy(&first, op - dist, 8);  // the period's first eight bytes
  std::memcpy(&last, op - 8, 8);      // and its last eight
  const unsigned over = static_cast<unsigned>(8 * (dist - 8));  // 0 to 56
  // Shifts by 64 are undefined: two steps, the second by 8.
  const uint64_t second = ((last >> (56 - over)) >> 8) | (first << over);
  const uint64_t third = ((first >> (56 - over)) >> 8) | (second << over);
  std::memcpy(op, &first, 8);
  std::memcpy(op + 8, &second, 8);
  std::memcpy(op + 16, &third, 8);
}

inline size_t readDistance(const uint8_t* ip, uint32_t token) {
  return ip[0] | (ip[1] << 8) | ((token & 0x10) << 12);
}

}  // namespace

int32_t ulzCompressBound(int32_t length) {
  if (length <= 0) {
    return 0;
  }
  int64_t bound = int64_t{length} + length / 128 + 16;
  return bound > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bound);
}

UlzTables::UlzTables() : base(1) {
  // Stamp 0 lies below every base, so it reads as "no position".
  std::fill(head, head + kHeadSize, 0u);
}

UlzTables& ulzThreadTables() {
  thread_local std::unique_ptr<UlzTables> tables;
  if (tables == nullptr) {
    tables = std::make_unique<UlzTables>();
  }
  return *tables;
}

int32_t ulzCompress(UlzTables& tables, const uint8_t* input, int32_t length, uint8_t* output) {
  if (length <= 0) {
    return 0;
  }
  // Once the stamps would reach the limit, the head table is cleared and
  // stamping starts over: about once per 2 GiB of input.
  if (static_cast<uint32_t>(length) > UlzTables::kStampLimit - tables.base) {
    std::fill(tables.head, tables.head + UlzTables::kHeadSize, 0u);
    tables.base = 1;
  }
  const int32_t size = Compressor(tables, input, length, output).run();
  tables.base += static_cast<uint32_t>(length);
  return size;
}

int32_t ulzDecompress(const uint8_t* input, int32_t length, uint8_t* output, int32_t limit) {
  if (length < 0 || limit < 0 || (length > 0 && input == nullptr) ||
      (limit > 0 && output == nullptr)) {
    return -1;
  }
  const uint8_t* ip = input;
  const uint8_t* const iend = input + length;
  uint8_t* op = output;
  uint8_t* const oend = output + limit;

  // Fast loop: far from both ends, sequences need few length checks and
  // their copies go in blocks.
  const bool roomForFastLoop = length >= kFastInput && limit >= kFastOutput;
  const uint8_t* const ifast = roomForFastLoop ? iend - kFastInput : input;
  uint8_t* const ofast = roomForFastLoop ? oend - kFastOutput : output;
  while (ip < iend) {
    while (roomForFastLoop && ip <= ifast && op <= ofast) {
      const uint32_t token = ip[0];
      size_t run = token >> 5;
      const uint8_t* literals = ip + 1;
      if (run < kRunField) {
        copy8(op, literals);
      } else {
        run += readNumberInRoom(literals);
        // Leaves the run to the careful path unless its blocks stay inside
        // both buffers with the fast loop's room still there after it.
        if (static_cast<ptrdiff_t>(run) > (iend - literals) - kLongRunInputSlack ||
            static_cast<ptrdiff_t>(run) > ofast - op) {
          break;
        }
        for (size_t done = 0; done < run; done += 16) {
          copy16(op + done, literals + done);
        }
      }
      op += run;
      ip = literals + run;

      const uint32_t code = token & 15;
      if (code != kLengthField) {
        // A match of 4..18 bytes: the common case, copied without a loop.
        const size_t len = code + kMinMatch;
        const size_t dist = readDistance(ip, token);
        ip += 2;
        // A distance of 0 would copy bytes that do not exist yet.
        if (dist - 1 >= static_cast<size_t>(op - output)) {
          return -1;
        }
        const uint8_t* from = op - dist;
        if (dist >= 32 || (dist >= 16 && len <= dist)) {
          // Both blocks are read before either is written: a read of bytes
          // this match has just written would wait for the write. Whatever
          // the second block brings from beyond op falls past the match.
          copy32ReadFirst(op, from);
        } else if (dist - 8 < 8) {
          copyShortPeriod(op, dist);
        } else {
          copyMatch(op, dist, len, true);
        }
        op += len;
        continue;
      }
      const size_t len = kMinMatch + kLengthField + readNumberInRoom(ip);
      const size_t dist = readDistance(ip, token);
      ip += 2;
      if (dist - 1 >= static_cast<size_t>(op - output)) {
        return -1;
      }
      const size_t outputLeft = static_cast<size_t>(oend - op);
      if (len + kCopySlack > outputLeft) {
        if (len > outputLeft) {
          return -1;
        }
        copyMatch(op, dist, len, false);
      } else if (dist >= 16) {
        const uint8_t* from = op - dist;
        copy16(op, from);
        copy16(op + 16, from + 16);
        copy16(op + 32, from + 32);
        copy16(op + 48, from + 48);
        for (size_t done = 64; done < len; done += 16) {
          copy16(op + done, from + done);
        }
      } else {
        copyMatch(op, dist, len, true);
      }
      op += len;
    }
    if (ip == iend) {
      break;
    }

    // One sequence with every check: near the ends, or a long literal run.
    const uint32_t token = *ip++;
    size_t run = token >> 5;
    if (run != 0) {
      if (run == kRunField) {
        uint32_t extra;
        if (!readNumber(ip, iend, &extra)) {
          return -1;
        }
        run += extra;
      }
      const size_t inputLeft = static_cast<size_t>(iend - ip);
      const size_t outputLeft = static_cast<size_t>(oend - op);
      if (run > outputLeft || run > inputLeft) {
        return -1;
      }
      std::memcpy(op, ip, run);
      op += run;
      ip += run;
      if (ip == iend) {
        break;
      }
    }

    size_t len = (token & 15) + kMinMatch;
    if ((token & 15) == kLengthField) {
      uint32_t extra;
      if (!readNumber(ip, iend, &extra)) {
        return -1;
      }
      len += extra;
    }
    const size_t outputLeft = static_cast<size_t>(oend - op);
    if (len > outputLeft || iend - ip < 2) {
      return -1;
    }
    const size_t dist = readDistance(ip, token);
    ip += 2;
    if (dist - 1 >= static_cast<size_t>(op - output)) {
      return -1;
    }
    copyMatch(op, dist, len, outputLeft - len >= kCopySlack);
    op += len;
  }
  return static_cast<int32_t>(op - output);
}
