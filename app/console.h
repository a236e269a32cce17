// The console of a run and the log file that mirrors it. Console messages go
// to standard output as formatted and to the log (when it is switched on) at
// "INFO", trimmed; the console mode decides which of them the terminal sees.
#pragma once

#include <cstdio>
#include <string>

#include "app/run_options.h"
#include "core/printf_check.h"

class Console {
 public:
  explicit Console(ConsoleMode mode = ConsoleMode::Texts) : mode_(mode) {}

  ConsoleMode mode() const { return mode_; }

  // A message of text runs; logged in every mode.
  void print(const char* format, ...) NODIX_PRINTF(2, 3);
  // The same for a failure: shown by text runs as it is, and by quiet runs
  // as one line on standard error.
  void printEssential(const char* format, ...) NODIX_PRINTF(2, 3);
  // Where a failure line that bypasses the log goes: standard output in
  // text runs, standard error otherwise.
  std::FILE* failureStream() const;
  // One line of JSON on standard output, never logged.
  void writeJsonLine(const std::string& line);

 private:
  void emit(bool toConsole, const char* text);

  ConsoleMode mode_;
};

// Names the log "nodix.txt" in the start directory and keeps it off until
// switchLogOn(); without a readable start directory the log stays silent.
void setUpLog();
// Starts the log mirror (--enable-log), and says so when the log named by
// setUpLog() cannot take lines.
void switchLogOn();
