/*
 * Makes another directory current for the life of a DirectoryVisit and returns to the start in
 * leave() or the destructor. The constructor reads the start before moving, so a failure at either
 * step leaves inside_ false and leave() has nothing to undo.
 */
#include "app/directory_visit.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

Status systemStatus(const char* what, const std::error_code& error) {
  // The error's portable condition value goes into Status, together with the system's message.
  return Status::systemFailure(what, error.default_error_condition().value(), error.message());
}

}  // namespace

DirectoryVisit::DirectoryVisit(const fs::path& directory) {
  std::error_code error;
  start_ = fs::current_path(error);
  if (error) {
    failure_ = Failure::ReadingStart;
    status_ = systemStatus("unable to read the current directory", error);
    return;
  }
  fs::current_path(directory, error);
  if (error) {
    failure_ = Failure::Entering;
    status_ = systemStatus("unable to enter the directory", error);
    return;
  }
  inside_ = true;
}

DirectoryVisit::~DirectoryVisit() { leave(); }

bool DirectoryVisit::leave() {
  if (!inside_) {
    return true;
  }
  // Cleared before the attempt, so the destructor never retries a return that already failed.
  inside_ = false;
  std::error_code error;
  fs::current_path(start_, error);
  if (error) {
    failure_ = Failure::Returning;
    status_ = systemStatus("unable to return to the start directory", error);
    return false;
  }
  return true;
}
