// The reasons the tests expect from the system for failed file operations.
#pragma once

#include <cerrno>
#include <string>

#include "core/platform.h"

namespace fixture {

// The reason a missing file or directory is given: the C library's text, or
// on Windows the system's own text noted for the failure just before.
inline std::string missingReason() {
#ifdef _WIN32
  return platform::describeError(ENOENT);
#else
  return "No such file or directory";
#endif
}

}  // namespace fixture
