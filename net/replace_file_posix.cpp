#include <cstdio>

#include "net/replace_file.h"

// POSIX rename replaces the target atomically.
bool replaceFile(const char* from, const char* to) { return std::rename(from, to) == 0; }
