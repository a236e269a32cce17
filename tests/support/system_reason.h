// The text nodix prints for a system error. nodix switches to the Russian
// locale where the machine has one, so the reason it gives depends on the
// machine; tests ask the C library in the same locale instead of assuming
// English.
#pragma once

#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

inline std::string systemReason(int error) {
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  if (std::setlocale(LC_ALL, "ru_RU.utf8") == nullptr &&
      std::setlocale(LC_ALL, "C.UTF-8") == nullptr) {
    std::setlocale(LC_ALL, "C.utf8");
  }
  const std::string reason = std::strerror(error);
  std::setlocale(LC_ALL, previous.c_str());
  return reason;
}
