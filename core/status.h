// The one failure value of the storage, conversion and application code: an
// operation that can fail returns a Status, which is either success or the
// reason it failed. The reason is kept in two parts because they go to
// different readers: `what` is the program's own English text, the same in
// every locale (JSON lines, tests, scripts), and the system's text for its
// error number is taken at the moment of the failure, in the user's language,
// before any later call can change errno or the thread's last error.
#pragma once

#include <string>

class [[nodiscard]] Status {
 public:
  // Success.
  Status() = default;

  // A failure the system had no part in ("the file ends inside a node record").
  static Status failure(std::string what);
  // A failure the system refused, with its errno value (not 0).
  static Status systemFailure(std::string what, int error);
  // The same, where `systemText` has already been worked out by the caller
  // (a FIFO named as an output, say).
  static Status systemFailure(std::string what, int error, std::string systemText);

  bool ok() const { return !failed_; }

  // The program's words, empty on success.
  const std::string& what() const { return what_; }
  // errno of the failure, or 0 when the system had no part in it.
  int systemError() const { return systemError_; }
  // The system's text for systemError(), in the locale of the process, or
  // empty when the system had no part in the failure.
  const std::string& systemText() const { return systemText_; }

  // For a console line: what(), then ": " and the system's text when there
  // is one.
  std::string describe() const;
  // The same in English whatever the locale, for lines that programs read
  // (--json): the system's part is the English text of systemError().
  std::string describeInEnglish() const;

 private:
  bool failed_ = false;
  int systemError_ = 0;
  std::string what_;
  std::string systemText_;
};
