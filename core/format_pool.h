// A ring of fixed buffers for short-lived texts: messages, file paths and
// request lines are formatted here without an allocation each. A text stays
// intact until 32 more buffers have been handed out; keep a copy beyond that.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "core/printf_check.h"

class FormatPool {
 public:
  // A formatted text stays valid until 31 more have been formatted, far more
  // than any one message nests; 768 bytes is the length every message and
  // path has been cut to, so logs compare line for line with older ones.
  static constexpr int kBufferCount = 32;
  static constexpr size_t kBufferSize = 768;
  // The longest text a buffer holds; longer output is cut here.
  static constexpr size_t kMaxText = kBufferSize - 1;

  static FormatPool& instance();

  // The next buffer of the ring, with its first byte set to zero.
  char* next();

 private:
  uint64_t counter_ = 0;
  char buffers_[kBufferCount][kBufferSize] = {};
};

// printf-formats into the next pool buffer, cut at 767 characters.
const char* formatTemp(const char* format, ...) NODIX_PRINTF(1, 2);
const char* formatTempV(const char* format, va_list args);

// Copies at most 767 characters of text into the next pool buffer.
const char* copyTemp(const char* text);

// True when the text fits a pool buffer whole. Paths that do not fit must not
// be cut and then opened: they would name another file.
bool fitsFormatPool(const char* text);
