#include <io.h>

#include <cstdio>

#include "core/local_path.h"
#include "core/open_file.h"
#include "core/platform.h"

// Windows keeps its pipes in a name space of their own (\\.\pipe\), which a
// file name of the current directory cannot reach: nothing here can wait.
// Names are UTF-8 inside; the wide-character API takes them whole.

namespace {

// A failure also notes the system's own code, for platform::describeError.
std::FILE* openWide(const char* path, const wchar_t* mode) {
  std::FILE* file = _wfopen(nativePath(path).c_str(), mode);
  if (file == nullptr) {
    platform::noteFailure();
  }
  return file;
}

}  // namespace

std::FILE* openForReading(const char* path) { return openWide(path, L"rb"); }

std::FILE* openForWriting(const char* path, FileMode mode) {
  return openWide(path, mode == FileMode::Text ? L"w" : L"wb");
}

std::FILE* openForAppending(const char* path, FileMode mode) {
  return openWide(path, mode == FileMode::Text ? L"at" : L"ab");
}

// Asks about the read-only attribute and the name alone: creates nothing.
bool isWritable(const char* path) { return _waccess(nativePath(path).c_str(), 2) == 0; }
