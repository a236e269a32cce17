#include "app/directory_visit.h"

namespace fs = std::filesystem;

DirectoryVisit::DirectoryVisit(const fs::path& directory) {
  start_ = fs::current_path(error_);
  if (error_) {
    failure_ = Failure::ReadingStart;
    return;
  }
  fs::current_path(directory, error_);
  if (error_) {
    failure_ = Failure::Entering;
    return;
  }
  inside_ = true;
}

DirectoryVisit::~DirectoryVisit() { leave(); }

bool DirectoryVisit::leave() {
  if (!inside_) {
    return true;
  }
  inside_ = false;
  fs::current_path(start_, error_);
  if (error_) {
    failure_ = Failure::Returning;
    return false;
  }
  return true;
}
