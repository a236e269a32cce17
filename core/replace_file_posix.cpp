#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/replace_file.h"

// "x" (C11, glibc) creates with O_EXCL: it also refuses a dangling link.
// Text and binary mode are the same here.
std::FILE* createNewFile(const char* path, FileMode) { return std::fopen(path, "wbx"); }

// POSIX rename replaces the target atomically.
bool replaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }

// The permission bits only: set-user-ID and set-group-ID bits are not handed
// to a file someone else may have written.
bool copyPermissions(std::FILE* file, const char*, const char* from) {
  struct stat info;
  if (::stat(from, &info) != 0) {
    return false;
  }
  return ::fchmod(::fileno(file), info.st_mode & 0777) == 0;
}

bool flushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) {
    return false;
  }
  // The data and what reading it back needs (its size, its blocks); a
  // fresh file's times are not worth a second write to the journal. A file
  // system that cannot sync (EINVAL) has nothing to wait for.
  return ::fdatasync(::fileno(file)) == 0 || errno == EINVAL;
}

void syncDirectoryOf(const char* path) {
  const std::string text(path);
  const size_t slash = text.find_last_of('/');
  const std::string directory =
      slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
  const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor >= 0) {
    ::fsync(descriptor);
    ::close(descriptor);
  }
}
