// Working inside another directory for a while: the commands that walk a
// directory make it current, so that every file is named by its bare name,
// and must find their way back to where they started, also when they end
// early.
#pragma once

#include <filesystem>

#include "core/status.h"

class DirectoryVisit {
 public:
  enum class Failure { None, ReadingStart, Entering, Returning };

  // Remembers the current directory and makes directory current. entered()
  // tells whether both worked; failure() and status() tell what did not.
  explicit DirectoryVisit(const std::filesystem::path& directory);
  // Goes back if still inside; a failure to go back is then silent.
  ~DirectoryVisit();
  DirectoryVisit(const DirectoryVisit&) = delete;
  DirectoryVisit& operator=(const DirectoryVisit&) = delete;

  bool entered() const { return inside_; }

  // Makes the start directory current again. False, with failure()
  // Returning, when that fails; true when there was nothing to leave.
  bool leave();

  Failure failure() const { return failure_; }
  // The system's reason for the failure; success while there is none.
  const Status& status() const { return status_; }
  const std::filesystem::path& start() const { return start_; }

 private:
  std::filesystem::path start_;
  bool inside_ = false;
  Failure failure_ = Failure::None;
  Status status_;
};
