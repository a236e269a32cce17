/*
 * Ends the process with a text on standard error and the platform's message box; failed
 * allocations end here too.
 */
#include "core/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "core/platform.h"

void fatalError(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  platform::showErrorBox(text);
  std::abort();
}

void installOutOfMemoryHandler() {
  std::set_new_handler([] { fatalError(kOutOfMemory); });
}
