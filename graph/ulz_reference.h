// The compressor as it was first written, kept for the tests and the fuzzer
// only: it clears its tables on every call and searches each position from
// scratch. The faster ulzCompress must write exactly the same bytes for every
// input, which comparing the two shows. Not part of the program.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace ulz_reference {

constexpr int32_t kHashBits = 19;

struct Tables {
  static constexpr int32_t kHeadSize = 1 << kHashBits;
  static constexpr int32_t kWindowSize = 1 << 17;
  static constexpr int32_t kWindowMask = kWindowSize - 1;
  int32_t head[kHeadSize];
  int32_t chain[kWindowSize];
};

constexpr int32_t kMinMatch = 4;
constexpr int32_t kSearchBudget = 32;
// A four-byte match saves too little to be worth breaking a literal run this
// long: the run would need a longer length number on both sides of it.
constexpr int32_t kLongRun = 135;
// The literal run field of the token holds 0..6 directly; 7 means "7 + number".
constexpr int32_t kRunField = 7;
// The match length field holds lengths 4..18 directly; 15 means "19 + number".
constexpr int32_t kLengthField = 15;

inline uint32_t load32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, sizeof(value));
  return value;  // the build refuses big-endian targets (graph/node.h)
}

inline uint32_t hashAt(const uint8_t* p) {
  return (load32(p) * 0x9E3779B9u) >> (32 - kHashBits);
}

class Compressor {
 public:
  Compressor(Tables& tables, const uint8_t* input, int32_t length, uint8_t* output)
      : head_(tables.head), chain_(tables.chain), in_(input), n_(length), out_(output) {}

  int32_t run() {
    std::fill(head_, head_ + Tables::kHeadSize, -1);
    int32_t p = 0;
    int32_t anchor = 0;
    while (p < n_) {
      int32_t dist = 0;
      int32_t best = findLongestMatch(p, &dist);
      int32_t literals = p - anchor;
      if (best == kMinMatch && literals >= kLongRun) {
        best = 0;
      }
      if (best >= kMinMatch && best < n_ - p && literals != 6 && betterMatchFollows(p + 1, best)) {
        best = 0;
      }
      if (best >= kMinMatch) {
        emitSequence(anchor, literals, best, dist);
        insertRange(p, p + best);
        p += best;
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
  // The longest match at p among the newest 32 candidates; the nearest wins
  // among equally long ones.
  int32_t findLongestMatch(int32_t p, int32_t* dist) const {
    const int32_t maxMatch = n_ - p;
    if (maxMatch < kMinMatch) {
      return 0;
    }
    const uint8_t* current = in_ + p;
    const uint32_t first = load32(current);
    const int32_t limit = std::max(p - Tables::kWindowSize, -1);
    int32_t best = 0;
    int32_t s = head_[hashAt(current)];
    for (int32_t budget = kSearchBudget; s > limit; s = chain_[s & Tables::kWindowMask]) {
      const uint8_t* candidate = in_ + s;
      if (candidate[best] == current[best] && load32(candidate) == first) {
        int32_t len = kMinMatch + commonLength(candidate + kMinMatch, current + kMinMatch,
                                               maxMatch - kMinMatch);
        if (len > best) {
          best = len;
          *dist = p - s;
          if (len == maxMatch) {
            break;
          }
        }
      }
      if (--budget == 0) {
        break;
      }
    }
    return best;
  }

  // One step of lazy evaluation: whether position x starts a match of at
  // least best + 1 bytes, in which case the match before it is not taken.
  bool betterMatchFollows(int32_t x, int32_t best) const {
    const int32_t target = best + 1;
    if (x + target > n_) {
      return false;  // the comparison may not reach past the input
    }
    const uint8_t* current = in_ + x;
    const uint32_t first = load32(current);
    const int32_t limit = std::max(x - Tables::kWindowSize, -1);
    int32_t s = head_[hashAt(current)];
    for (int32_t budget = kSearchBudget; s > limit; s = chain_[s & Tables::kWindowMask]) {
      const uint8_t* candidate = in_ + s;
      if (candidate[best] == current[best] && load32(candidate) == first &&
          commonLength(candidate + kMinMatch, current + kMinMatch, target - kMinMatch) ==
              target - kMinMatch) {
        return true;
      }
      if (--budget == 0) {
        break;
      }
    }
    return false;
  }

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
    for (int32_t p = from; p < to; ++p) {
      uint32_t hash = hashAt(in_ + p);
      chain_[p & Tables::kWindowMask] = head_[hash];
      head_[hash] = p;
    }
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

  int32_t* head_;
  int32_t* chain_;
  const uint8_t* in_;
  int32_t n_;
  uint8_t* out_;
  uint8_t* op_ = out_;
};

// Compresses length bytes into output, which must hold ulzCompressBound(length)
// bytes; returns the number of bytes written. Whatever `tables` held makes no
// difference: the search clears what it reads first.
inline int32_t compress(Tables& tables, const uint8_t* input, int32_t length, uint8_t* output) {
  if (length <= 0) {
    return 0;
  }
  return Compressor(tables, input, length, output).run();
}

inline int32_t compress(const uint8_t* input, int32_t length, uint8_t* output) {
  std::unique_ptr<Tables> tables(new Tables);
  return compress(*tables, input, length, output);
}

}  // namespace ulz_reference
