// The text nodix prints for a system error: asked of the C library in the
// locale nodix itself runs in, so the tests hold on any machine.
#pragma once

#include <clocale>
#include <cstring>
#include <string>

#include "core/platform.h"

inline std::string systemReason(int error) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  platform::setProgramLocale();
  const std::string reason = std::strerror(error);
  std::setlocale(LC_ALL, previous.c_str());
  return reason;
}

// The reason a missing file or directory is given inside a test process, in
// the locale it runs in; on Windows the system's own text noted for the
// failure just before.
inline std::string missingReason() {
#ifdef _WIN32
  return platform::describeError(ENOENT);
#else
  return std::strerror(ENOENT);
#endif
}
