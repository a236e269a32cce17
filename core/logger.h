// The log file of the program: diagnostics and a copy of every console
// message, appended as "time stamp (LEVEL): message" lines. Off unless the
// user asks for it.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include "core/diagnostics.h"

using Lambda = std::function<void(const char*)>;

class Logger : public DiagnosticSink {
 public:
  static Logger& instance();

  Logger() = default;
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  // Takes the file name (length 0: up to its terminating zero) and the
  // callback, and enables the logger. A file still open under an earlier
  // name is closed.
  void initialize(const char* fileName, size_t length, Lambda callback);

  // Appends one line. The file is opened for appending at the first line and
  // stays open; every line is flushed at once, so that nothing is lost when
  // the process dies. A file that does not open or write is named once on
  // standard error with the system's reason, and no further line is tried
  // until the next initialize; the run goes on without its log.
  // REQUIRES: one thread at a time (the program's main thread).
  void writeLine(const char* level, const char* message);

  // A diagnostic: written as a line, then handed to the callback.
  void write(const char* level, const char* message) override;
  // Whether a diagnostic goes anywhere: into the file or to a callback.
  bool wants(const char* level) const override;

  // Hands a message to the callback, if one is set.
  void notify(const char* message) const;

  void setDisabled(bool disabled) { disabled_ = disabled; }
  bool disabled() const { return disabled_; }
  const std::string& fileName() const { return fileName_; }

 private:
  // The open file, or null before the first line and after a failed open.
  std::FILE* openFile();
  void close();
  // Tells standard error why the log cannot be written (errno value error)
  // and stops writing it.
  void giveUp(int error);
  // "YYYY-MM-DD hh:mm:ss" of the current local time (empty when the system
  // cannot tell it), formatted once per second.
  const char* localTimeStamp();

  std::string fileName_;
  Lambda callback_;
  bool disabled_ = false;
  std::FILE* file_ = nullptr;
  // Set once the file failed to open or to take a line.
  bool openFailed_ = false;
  std::time_t stampTime_ = 0;
  bool stampValid_ = false;
  char stamp_[32] = {};
};
