#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "core/replace_file.h"

namespace {

int errnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    default:
      return EIO;
  }
}

}  // namespace

// The C library of MinGW may not know fopen's "x"; _O_EXCL does the same.
std::FILE* createNewFile(const char* path, FileMode mode) {
  const bool text = mode == FileMode::Text;
  const int descriptor = _open(path, _O_CREAT | _O_EXCL | _O_WRONLY | (text ? _O_TEXT : _O_BINARY),
                               _S_IREAD | _S_IWRITE);
  if (descriptor < 0) {
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, text ? "w" : "wb");
  if (file == nullptr) {
    const int error = errno;
    _close(descriptor);
    std::remove(path);
    errno = error;
  }
  return file;
}

// The C library's rename refuses an existing target on Windows.
bool replaceFile(const char* from, const char* to) {
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0) {
    return true;
  }
  errno = errnoOf(GetLastError());
  return false;
}
