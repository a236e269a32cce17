// The log road of the program: diagnostics of storage, repair and network,
// and a copy of every console message, appended to one text file as
// "time stamp (LEVEL): message" lines. Off unless the user asks for it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "core/printf_check.h"

using Lambda = std::function<void(const char*)>;

constexpr const char* kLevelInfo = "INFO";
constexpr const char* kLevelError = "ERROR";

class Logger {
 public:
  static Logger& instance();

  // Takes the file name (length 0: up to its terminating zero) and the
  // callback, and enables the logger.
  void initialize(const char* fileName, size_t length, Lambda callback);

  // Appends one line, opening and closing the file for it so that nothing is
  // lost when the process dies; failures are silent by design.
  void writeLine(const char* level, const char* message);

  // Formats a diagnostic (cut at 767 characters), writes it and hands it to
  // the callback.
  void message(const char* level, const char* format, ...) NODIX_PRINTF(3, 4);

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
