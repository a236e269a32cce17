// Where the findings of storage, repair and network code go. The code that
// finds something never decides where it ends up: its caller hands in a sink,
// which is the log file in the program, a plain list in tests, or a buffer
// whose lines are written out later.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/printf_check.h"

constexpr const char* kLevelInfo = "INFO";
constexpr const char* kLevelError = "ERROR";

class DiagnosticSink {
 public:
  // Every formatted message is cut to this many characters, as everything
  // the log has ever held.
  static constexpr size_t kMaxMessage = 767;

  virtual ~DiagnosticSink() = default;

  // One finished message.
  virtual void write(const char* level, const char* message) = 0;

  // printf-formats into a buffer of the caller's stack (no shared buffer, so
  // sinks of different threads never meet) and writes the result.
  void message(const char* level, const char* format, ...) NODIX_PRINTF(3, 4);
};

struct Diagnostic {
  std::string level;
  std::string message;
};

// Keeps the messages in the order they came.
class DiagnosticList : public DiagnosticSink {
 public:
  void write(const char* level, const char* message) override;

  const std::vector<Diagnostic>& entries() const { return entries_; }
  // The messages alone, for tests that do not care about the level.
  std::vector<std::string> messages() const;
  void clear() { entries_.clear(); }

 private:
  std::vector<Diagnostic> entries_;
};

// Drops everything: for tools and test fixtures that only want a file written.
class DiscardDiagnostics : public DiagnosticSink {
 public:
  void write(const char*, const char*) override {}
};

// Passes every diagnostic on and keeps the last error, which is what a failed
// step has to say about why it failed.
class ErrorKeeper : public DiagnosticSink {
 public:
  explicit ErrorKeeper(DiagnosticSink& next) : next_(next) {}

  void write(const char* level, const char* message) override;

  void forget() { lastError_.clear(); }
  // The last error since forget(), or otherwise when there was none.
  std::string lastErrorOr(const char* otherwise) const {
    return lastError_.empty() ? otherwise : lastError_;
  }

 private:
  DiagnosticSink& next_;
  std::string lastError_;
};
