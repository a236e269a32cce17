#include "core/replacing_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/live_temporaries.h"
#include "core/local_path.h"
#include "core/platform.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNameAttempts = 100;

enum class Placement {
  New,       // nothing has the name: a temporary file renamed into place
  Replace,   // a regular file: a temporary file renamed over it
  InPlace,   // anything else: opened for writing where it is
};

// Where the new content goes, and which file a rename would replace.
Placement placementFor(const std::string& target, std::string& replaced) {
  std::error_code error;
  const fs::path path(target);
  replaced = target;
  switch (fs::symlink_status(path, error).type()) {
    case fs::file_type::not_found:
      return Placement::New;
    case fs::file_type::regular:
      return Placement::Replace;
    case fs::file_type::symlink: {
      if (!fs::is_regular_file(fs::status(path, error))) {
        return Placement::InPlace;
      }
      const fs::path linked = fs::canonical(path, error);
      if (error) {
        return Placement::InPlace;
      }
      replaced = linked.string();
      return Placement::Replace;
    }
    case fs::file_type::none:
      // The name could not be examined (a parent that may not be searched):
      // creating the temporary file fails with the reason.
      return Placement::New;
    default:
      return Placement::InPlace;
  }
}

// An open in place would refuse a file that may not be written; replacing it
// must refuse it too. Opening for appending changes nothing in the file.
bool writable(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) {
    return false;
  }
  std::fclose(file);
  return true;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target, FileMode mode)
    : target_(std::move(target)), mode_(mode) {}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::open() {
  const Placement placement = placementFor(target_, replaced_);
  if (placement == Placement::InPlace) {
    file_ = std::fopen(target_.c_str(), mode_ == FileMode::Text ? "w" : "wb");
    return file_ != nullptr;
  }
  if (placement == Placement::New) {
    return openTemporary();
  }
  if (!writable(replaced_) || !openTemporary()) {
    return false;
  }
  // The replacement keeps the permissions the user gave the old file.
  std::error_code error;
  const fs::perms old = fs::status(fs::path(replaced_), error).permissions();
  if (!error) {
    fs::permissions(fs::path(temporary_), old, error);
  }
  return true;
}

bool ReplacingFile::openTemporary() {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    std::string candidate = replaced_ + ".part";
    if (attempt > 0) {
      candidate += std::to_string(attempt);
    }
    // The check spares a creation attempt; the exclusive creation decides.
    if (pathTaken(candidate)) {
      continue;
    }
    // An interruption between creating the file and making it known to
    // the cleanup would leave it behind.
    platform::InterruptionsDeferred deferred;
    file_ = createNewFile(candidate.c_str(), mode_);
    if (file_ != nullptr) {
      temporary_ = candidate;
      livePlace_ = addLiveTemporary(temporary_);
      return true;
    }
    if (errno != EEXIST) {
      return false;
    }
  }
  errno = EEXIST;
  return false;
}

bool ReplacingFile::write(const void* data, size_t size) {
  if (file_ == nullptr) {
    errno = EBADF;
    return false;
  }
  return std::fwrite(data, 1, size, file_) == size;
}

bool ReplacingFile::close() {
  if (file_ == nullptr) {
    errno = EBADF;
    return false;
  }
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!closed) {
    const int error = errno;
    discard();
    errno = error;
    return false;
  }
  closed_ = true;
  return true;
}

bool ReplacingFile::commit() {
  if (!closed_ && !close()) {
    return false;
  }
  if (!temporary_.empty() && !replaceFile(temporary_.c_str(), replaced_.c_str())) {
    const int error = errno;
    discard();
    errno = error;
    return false;
  }
  committed_ = true;
  forgetLiveTemporary(livePlace_);
  livePlace_ = kNotRemembered;
  return true;
}

void ReplacingFile::discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!committed_ && !temporary_.empty()) {
    std::remove(temporary_.c_str());
    forgetLiveTemporary(livePlace_);
    livePlace_ = kNotRemembered;
    temporary_.clear();
  }
}
