#include "core/replacing_file.h"

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "core/live_temporaries.h"
#include "core/local_path.h"
#include "core/open_file.h"
#include "core/platform.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMaxNameAttempts = 100;
constexpr const char* kTemporaryPrefix = ".nodix-";
constexpr const char* kTemporarySuffix = ".part";
// 36^12 names: two savers drawing the same one stay a theoretical case, and
// the exclusive creation still refuses the second.
constexpr int kTemporaryRandomChars = 12;

enum class Placement {
  New,       // nothing has the name: a temporary file renamed into place
  Replace,   // a regular file: a temporary file renamed over it
  InPlace,   // a device or another link: opened for writing where it is
  Refused,   // a FIFO or socket, which could keep the write waiting forever
};

// Where the new content goes, and which file a rename would replace.
Placement placementFor(const std::string& target, std::string& replaced) {
  std::error_code error;
  const fs::path path = nativePath(target);
  replaced = target;
  switch (fs::symlink_status(path, error).type()) {
    case fs::file_type::not_found:
      return Placement::New;
    case fs::file_type::regular:
      return Placement::Replace;
    case fs::file_type::symlink: {
      const fs::file_type pointedTo = fs::status(path, error).type();
      if (isFifoOrSocket(pointedTo)) {
        return Placement::Refused;
      }
      if (pointedTo != fs::file_type::regular) {
        return Placement::InPlace;
      }
      const fs::path linked = fs::canonical(path, error);
      if (error) {
        return Placement::InPlace;
      }
      replaced = utf8Path(linked);
      return Placement::Replace;
    }
    case fs::file_type::none:
      // The name could not be examined (a parent that may not be searched):
      // creating the temporary file fails with the reason.
      return Placement::New;
    case fs::file_type::fifo:
    case fs::file_type::socket:
      return Placement::Refused;
    default:
      return Placement::InPlace;
  }
}

std::mt19937_64 seededGenerator() {
  std::random_device device;
  std::seed_seq seed{device(), device(), device(), device()};
  return std::mt19937_64(seed);
}

// A fresh name beside `beside`, in the same directory so that the rename
// stays within one file system.
std::string temporaryNameBeside(const std::string& beside) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Setting up the system's random source costs more than the rest of a
  // small save: each thread draws one seed from it and goes on from there.
  // Names only need to differ; the exclusive creation catches a repeat.
  thread_local std::mt19937_64 random = seededGenerator();
  std::uniform_int_distribution<size_t> pick(0, sizeof(kChars) - 2);
  size_t directoryEnd = beside.size();
  while (directoryEnd > 0 && !platform::isSeparator(beside[directoryEnd - 1])) {
    --directoryEnd;
  }
  std::string name = beside.substr(0, directoryEnd);
  name += kTemporaryPrefix;
  for (int i = 0; i < kTemporaryRandomChars; ++i) {
    name += kChars[pick(random)];
  }
  return name + kTemporarySuffix;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string target, FileMode mode)
    : target_(std::move(target)), mode_(mode) {}

ReplacingFile::~ReplacingFile() { discard(); }

bool ReplacingFile::open() {
  switch (placementFor(target_, replaced_)) {
    case Placement::Refused:
      errno = ENXIO;
      return false;
    case Placement::InPlace:
      // The opener refuses a FIFO that took the name since the look above.
      file_ = openForWriting(target_.c_str(), mode_);
      return file_ != nullptr;
    case Placement::New:
      return openTemporary();
    case Placement::Replace:
      break;
  }
  // An open in place would refuse a file that may not be written; replacing
  // it must refuse it too.
  if (!isWritable(replaced_.c_str()) || !openTemporary()) {
    return false;
  }
  // The replacement keeps the permissions the user gave the old file.
  if (!copyPermissions(file_, temporary_.c_str(), replaced_.c_str())) {
    const int error = errno;
    discard();
    errno = error;
    return false;
  }
  return true;
}

bool ReplacingFile::openTemporary() {
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    const std::string candidate = temporaryNameBeside(replaced_);
    // An interruption between creating the file and making it known to
    // the cleanup would leave it behind.
    const LiveTemporaryCreation creation;
    if (!creation.allowed()) {
      errno = EINTR;
      return false;
    }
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
  // A device written in place has no disk to wait for.
  bool closed = temporary_.empty() || flushToDisk(file_);
  int error = errno;
  if (std::fclose(file_) != 0 && closed) {
    closed = false;
    error = errno;
  }
  file_ = nullptr;
  if (!closed) {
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
  if (!temporary_.empty()) {
    syncDirectoryOf(replaced_.c_str());
  }
  return true;
}

void ReplacingFile::discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!committed_ && !temporary_.empty()) {
    std::error_code ignored;
    fs::remove(nativePath(temporary_), ignored);
    forgetLiveTemporary(livePlace_);
    livePlace_ = kNotRemembered;
    temporary_.clear();
  }
}
