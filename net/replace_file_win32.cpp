#include <windows.h>

#include "net/replace_file.h"

// The C library's rename refuses an existing target on Windows.
bool replaceFile(const char* from, const char* to) {
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}
