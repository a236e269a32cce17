/*
 * Formats printf-style messages into a stack buffer cut at kMaxMessage characters and hands them
 * to a sink; reportFailure writes the same text at ERROR and returns it as a failed Status.
 */
#include "core/diagnostics.h"

#include <cstdarg>
#include <cstdio>

namespace {

using MessageText = char[DiagnosticSink::kMaxMessage + 1];

void formatMessage(MessageText& text, const char* format, va_list args) {
  text[0] = '\0';
  // sizeof the referenced array is kMaxMessage + 1, so vsnprintf keeps room for the terminator and
  // cuts longer output.
  std::vsnprintf(text, sizeof(text), format, args);
}

}  // namespace

void DiagnosticSink::message(const char* level, const char* format, ...) {
  if (!wants(level)) {
    return;
  }
  MessageText text;
  va_list args;
  va_start(args, format);
  formatMessage(text, format, args);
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

Status reportFailure(DiagnosticSink& log, const char* format, ...) {
  MessageText text;
  va_list args;
  va_start(args, format);
  formatMessage(text, format, args);
  va_end(args);
  log.write(kLevelError, text);
  return Status::failure(text);
}
