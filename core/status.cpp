/*
 * Builds Status values. failure sets the flag and the program's words, and systemFailure adds the
 * error number and the system's text, which is fixed when the Status is made. describe joins the
 * parts for the console, and describeInEnglish puts englishErrorText in place of the system's
 * part.
 */
#include "core/status.h"

#include <utility>

#include "core/english_errors.h"
#include "core/platform.h"

Status Status::failure(std::string what) {
  Status status;
  status.failed_ = true;
  status.what_ = std::move(what);
  return status;
}

Status Status::systemFailure(std::string what, int error) {
  // Asks platform::describeError for the text at once, while the error is current.
  return systemFailure(std::move(what), error, platform::describeError(error));
}

Status Status::systemFailure(std::string what, int error, std::string systemText) {
  Status status = failure(std::move(what));
  status.systemError_ = error;
  status.systemText_ = std::move(systemText);
  return status;
}

std::string Status::describe() const {
  if (systemText_.empty()) {
    return what_;
  }
  if (what_.empty()) {
    return systemText_;
  }
  // For example: "unable to open a.pwf: Permission denied".
  return what_ + ": " + systemText_;
}

std::string Status::describeInEnglish() const {
  if (systemError_ == 0) {
    return what_;
  }
  const std::string english = englishErrorText(systemError_);
  return what_.empty() ? english : what_ + ": " + english;
}
