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
