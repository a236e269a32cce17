#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/open_file.h"

namespace {

// O_NONBLOCK lets the open of a FIFO return at once (or fail with ENXIO
// when nobody reads it); the descriptor then tells what was opened.
constexpr int kNeverWait = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as fopen does

void closeKeepingErrno(int descriptor) {
  const int error = errno;
  ::close(descriptor);
  errno = error;
}

// Takes over a descriptor opened with kNeverWait: a FIFO or socket is closed
// and refused; anything else goes back to blocking reads and writes, as a
// stream expects, and becomes the stream.
std::FILE* adopt(int descriptor, const char* streamMode) {
  if (descriptor < 0) {
    return nullptr;
  }
  struct stat info;
  if (::fstat(descriptor, &info) != 0) {
    closeKeepingErrno(descriptor);
    return nullptr;
  }
  if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode)) {
    ::close(descriptor);
    errno = ENXIO;
    return nullptr;
  }
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags == -1 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    closeKeepingErrno(descriptor);
    return nullptr;
  }
  std::FILE* file = ::fdopen(descriptor, streamMode);
  if (file == nullptr) {
    closeKeepingErrno(descriptor);
  }
  return file;
}

}  // namespace

std::FILE* openForReading(const char* path) {
  return adopt(::open(path, O_RDONLY | kNeverWait), "rb");
}

// Text and binary mode are the same here.
std::FILE* openForWriting(const char* path, FileMode) {
  return adopt(::open(path, O_WRONLY | O_CREAT | O_TRUNC | kNeverWait, kNewFileMode), "wb");
}

std::FILE* openForAppending(const char* path, FileMode) {
  return adopt(::open(path, O_WRONLY | O_APPEND | O_CREAT | kNeverWait, kNewFileMode), "ab");
}

// Without O_CREAT and O_TRUNC an open for writing changes nothing; it fails
// for the same reasons (permissions, a read-only file system) a real one would.
bool isWritable(const char* path) {
  const int descriptor = ::open(path, O_WRONLY | kNeverWait);
  if (descriptor < 0) {
    return false;
  }
  ::close(descriptor);
  return true;
}
