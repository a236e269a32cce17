#include "core/diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

void DiagnosticSink::message(const char* level, const char* format, ...) {
  char text[kMaxMessage + 1];
  text[0] = '\0';
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  write(level, text);
}

void DiagnosticList::write(const char* level, const char* message) {
  entries_.push_back({level, message});
}

std::vector<std::string> DiagnosticList::messages() const {
  std::vector<std::string> texts;
  texts.reserve(entries_.size());
  for (const Diagnostic& entry : entries_) {
    texts.push_back(entry.message);
  }
  return texts;
}

void ErrorKeeper::write(const char* level, const char* message) {
  if (std::strcmp(level, kLevelError) == 0) {
    lastError_ = message;
  }
  next_.write(level, message);
}
