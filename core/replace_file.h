// The file operations whose platforms differ for ReplacingFile. Each side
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

// Gives the file at path, open as file, the permissions of the file from.
// POSIX changes them through the descriptor, so that a name swapped for
// another file in the meantime is never touched. False, with errno set,
// when that fails.
bool copyPermissions(std::FILE* file, const char* path, const char* from);

// Pushes the stream's buffered bytes and then the file's data to the disk,
// so that a power cut after a later rename finds the new content complete.
bool flushToDisk(std::FILE* file);

// Makes a rename into the directory holding path survive a power cut (POSIX
// keeps directory changes in memory for a while). Failures are ignored: the
// rename has already happened and cannot be undone.
void syncDirectoryOf(const char* path);
