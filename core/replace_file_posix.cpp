#include <cstdio>

#include "core/replace_file.h"

// "x" (C11, glibc) creates with O_EXCL: it also refuses a dangling link.
// Text and binary mode are the same here.
std::FILE* createNewFile(const char* path, FileMode) { return std::fopen(path, "wbx"); }

// POSIX rename replaces the target atomically.
bool replaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }
