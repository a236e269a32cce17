/*
 * Hands out the buffers of one process-wide ring in turn and formats or copies short texts into
 * them, cut at kMaxText characters.
 */
#include "core/format_pool.h"

#include <cstdio>
#include <cstring>

FormatPool& FormatPool::instance() {
  static FormatPool pool;
  return pool;
}

char* FormatPool::next() {
  counter_ += 1;
  // The counter steps before it is used, so the first call takes buffer 1; the same buffer comes
  // back every 32 calls.
  if (counter_ >= kBufferCount) {
    counter_ = 0;
  }
  char* buffer = buffers_[counter_];
  buffer[0] = '\0';
  return buffer;
}

const char* formatTempV(const char* format, va_list args) {
  char* buffer = FormatPool::instance().next();
  std::vsnprintf(buffer, FormatPool::kBufferSize, format, args);
  return buffer;
}

const char* formatTemp(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const char* text = formatTempV(format, args);
  va_end(args);
  return text;
}

const char* copyTemp(const char* text) {
  char* buffer = FormatPool::instance().next();
  if (text != nullptr) {
    size_t length = strnlen(text, FormatPool::kMaxText);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
  }
  return buffer;
}

bool fitsFormatPool(const char* text) {
  return text != nullptr && strnlen(text, FormatPool::kBufferSize) <= FormatPool::kMaxText;
}
