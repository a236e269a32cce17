// The log file of the program: diagnostics and a copy of every console
// message, appended as "time stamp (LEVEL): message" lines. Off unless the
// user asks for it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/diagnostics.h"

using Lambda = std::function<void(const char*)>;

class Logger : public DiagnosticSink {
 public:
  static Logger& instance();

  // Takes the file name (length 0: up to its terminating zero) and the
  // callback, and enables the logger.
  void initialize(const char* fileName, size_t length, Lambda callback);

  // Appends one line, opening and closing the file for it so that nothing is
  // lost when the process dies; failures are silent by design.
  void writeLine(const char* level, const char* message);

  // A diagnostic: written as a line, then handed to the callback.
  void write(const char* level, const char* message) override;

  // Hands a message to the callback, if one is set.
  void notify(const char* message) const;

  void setDisabled(bool disabled) { disabled_ = disabled; }
  bool disabled() const { return disabled_; }
  const std::string& fileName() const { return fileName_; }

 private:
  std::string fileName_;
  Lambda callback_;
  bool disabled_ = false;
};
