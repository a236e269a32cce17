// The two file operations whose platforms differ for ReplacingFile. Each side
// lives in replace_file_posix.cpp or replace_file_win32.cpp.
#pragma once

#include <cstdio>

enum class FileMode {
  Binary,
  Text,  // line feeds become the platform's line end (CR LF on Windows)
};

// Creates a file that did not exist and opens it for writing. Null, with
// errno EEXIST, when anything already has the name, so that a file appearing
// between a check and the creation is never truncated.
std::FILE* createNewFile(const char* path, FileMode mode);

// Renames from to to in one step, replacing a file that already has the name
// to. False, with both files as they were and errno set, when that fails.
bool replaceFile(const char* from, const char* to);
