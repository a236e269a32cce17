#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/local_path.h"
#include "core/platform.h"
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
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    default:
      return EIO;
  }
}

}  // namespace

// CREATE_NEW refuses anything that has the name. Delete sharing lets the
// interruption cleanup remove the file while it is still open here.
std::FILE* createNewFile(const char* path, FileMode mode) {
  const bool text = mode == FileMode::Text;
  const DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const std::filesystem::path name = nativePath(path);
  HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, sharing, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = errnoOf(GetLastError());
    platform::noteFailure();
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                                         _O_WRONLY | (text ? _O_TEXT : _O_BINARY));
  if (descriptor < 0) {
    CloseHandle(handle);
    DeleteFileW(name.c_str());
    errno = EIO;
    return nullptr;
  }
  std::FILE* file = _fdopen(descriptor, text ? "w" : "wb");
  if (file == nullptr) {
    const int error = errno;
    _close(descriptor);
    DeleteFileW(name.c_str());
    errno = error;
  }
  return file;
}

// The C library's rename refuses an existing target on Windows. Write-through
// returns only once the move is on the disk.
bool replaceFile(const char* from, const char* to) {
  if (MoveFileExW(nativePath(from).c_str(), nativePath(to).c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
    return true;
  }
  errno = errnoOf(GetLastError());
  platform::noteFailure();
  return false;
}

bool copyPermissions(std::FILE*, const char* path, const char* from) {
  std::error_code error;
  const std::filesystem::perms old = std::filesystem::status(nativePath(from), error).permissions();
  if (!error) {
    std::filesystem::permissions(nativePath(path), old, error);
  }
  if (error) {
    errno = EACCES;
    return false;
  }
  return true;
}

bool flushToDisk(std::FILE* file) {
  return std::fflush(file) == 0 && _commit(_fileno(file)) == 0;
}

// replaceFile moves with write-through: the directory change is on the disk.
void syncDirectoryOf(const char*) {}
