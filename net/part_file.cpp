/*
 * Keeps a download under a free sibling name ending in ".part" until commit renames it over the
 * target. The destructor's discard closes the file and, unless the file was committed, deletes the
 * temporary.
 */
#include "net/part_file.h"

#include <utility>

#include "net/local_path.h"
#include "net/replace_file.h"

namespace {

constexpr int kMaxNameAttempts = 100;

}  // namespace

PartFile::PartFile(std::string target) : target_(std::move(target)) {}

PartFile::~PartFile() { discard(); }

bool PartFile::open() {
  // Tries ".part", then ".part1" up to ".part99", skipping names pathTaken reports; an fopen
  // failure ends the search at once.
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    std::string candidate = target_ + ".part";
    if (attempt > 0) {
      candidate += std::to_string(attempt);
    }
    if (pathTaken(candidate)) {
      continue;
    }
    file_ = std::fopen(candidate.c_str(), "wb");
    if (file_ == nullptr) {
      return false;
    }
    temporary_ = candidate;
    return true;
  }
  return false;
}

bool PartFile::write(const char* data, size_t size) {
  return file_ != nullptr && std::fwrite(data, 1, size, file_) == size;
}

bool PartFile::commit() {
  if (file_ == nullptr) {
    return false;
  }
  // Closing before the rename writes out buffered bytes. Clearing file_ keeps discard from closing
  // it a second time.
  bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    return false;
  }
  committed_ = replaceFile(temporary_.c_str(), target_.c_str());
  return committed_;
}

void PartFile::discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!committed_ && !temporary_.empty()) {
    std::remove(temporary_.c_str());
  }
}
