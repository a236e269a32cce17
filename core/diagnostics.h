// Where the findings of storage, repair and network code go. The code that
// finds something never decides where it ends up: its caller hands in a sink,
// which is the log file in the program, a plain list in tests, or a buffer
// whose lines are written out later.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/printf_check.h"
#include "core/status.h"

constexpr const char* kLevelInfo = "INFO";
constexpr const char* kLevelError = "ERROR";
// Something the user must hear of although the operation went on, such as a
// JSON companion that could not be written beside a saved graph: a program
// shows these on its console as well as in its log.
constexpr const char* kLevelWarning = "WARNING";

class DiagnosticSink {
 public:
  // Every formatted message is cut to this many characters, as everything
  // the log has ever held.
  static constexpr size_t kMaxMessage = 767;

  virtual ~DiagnosticSink() = default;

  // One finished message.
  virtual void write(const char* level, const char* message) = 0;

  // Whether a message at this level is kept or shown anywhere. A repair can
  // make thousands of findings per graph; a run without a log should not
  // format them only to drop them.
  virtual bool wants(const char* level) const {
    (void)level;
    return true;
  }

  // printf-formats into a buffer of the caller's stack (no shared buffer, so
  // sinks of different threads never meet) and writes the result; nothing
  // at a level the sink does not want.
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
  bool wants(const char*) const override { return false; }
};

// Writes the message at "ERROR" and returns it as a failure, so that the log
// and the caller read the same words for the same event.
Status reportFailure(DiagnosticSink& log, const char* format, ...) NODIX_PRINTF(2, 3);
