// A one-line progress report for runs long enough to leave a person at the
// terminal wondering whether anything happens. It appears on standard error
// after about a second, is redrawn in place as files get done, and is taken
// off again before any other line is printed and at the end, so that it
// never stays among the lines of the run.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "app/run_options.h"

class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  using Write = std::function<void(const std::string& bytes)>;

  // Drawn only when standard error is a terminal and the console shows its
  // texts: pipes, files, -q and --json never get it.
  explicit ProgressLine(ConsoleMode mode);
  // Drawn when `drawn` is set, through `write`, timed by `clock`.
  ProgressLine(bool drawn, Write write, Clock clock);
  // Erases the line.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Puts the text where the line stood, once the delay has passed since the
  // line was made; earlier texts are dropped.
  void show(const std::string& text);
  // Takes the line off the terminal; the next show() draws it again.
  void erase();

  static constexpr std::chrono::milliseconds kDelay{1000};

 private:
  bool drawn_;
  Write write_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_;
  // Bytes on the terminal now: never fewer than the columns they take.
  size_t onScreen_ = 0;
};

// "LABEL: DONE of TOTAL files, CURRENT" (without ", CURRENT" when it is
// empty), control bytes shown as "?", cut at a character boundary to
// kMaxProgressBytes so that it fits a line of a common terminal and "\r"
// can take it back.
std::string progressText(const std::string& label, size_t done, size_t total,
                         const std::string& current);

constexpr size_t kMaxProgressBytes = 72;
