#include <io.h>

#include <cstdio>

#include "core/open_file.h"

// Windows keeps its pipes in a name space of their own (\\.\pipe\), which a
// file name of the current directory cannot reach: nothing here can wait.

std::FILE* openForReading(const char* path) { return std::fopen(path, "rb"); }

std::FILE* openForWriting(const char* path, FileMode mode) {
  return std::fopen(path, mode == FileMode::Text ? "w" : "wb");
}

std::FILE* openForAppending(const char* path, FileMode mode) {
  return std::fopen(path, mode == FileMode::Text ? "at" : "ab");
}

// Asks about the read-only attribute and the name alone: creates nothing.
bool isWritable(const char* path) { return _access(path, 2) == 0; }
