#include <io.h>

#include <cstdio>

#include "core/local_path.h"
#include "core/open_file.h"

// Windows keeps its pipes in a name space of their own (\\.\pipe\), which a
// file name of the current directory cannot reach: nothing here can wait.
// Names are UTF-8 inside; the wide-character API takes them whole.

std::FILE* openForReading(const char* path) { return openFile(path, "rb"); }

std::FILE* openForWriting(const char* path, FileMode mode) {
  return openFile(path, mode == FileMode::Text ? "w" : "wb");
}

std::FILE* openForAppending(const char* path, FileMode mode) {
  return openFile(path, mode == FileMode::Text ? "at" : "ab");
}

// Asks about the read-only attribute and the name alone: creates nothing.
bool isWritable(const char* path) { return _waccess(nativePath(path).c_str(), 2) == 0; }
