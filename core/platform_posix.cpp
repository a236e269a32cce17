#include <clocale>
#include <csignal>

#include <unistd.h>

#include "core/platform.h"

namespace platform {

bool startSockets() { return true; }

bool socketsNeedStart() { return false; }

void showErrorBox(const char*) {}

bool currentDirectory(char* buffer, size_t size) {
  return getcwd(buffer, size) != nullptr;
}

void setProgramLocale() {
  if (std::setlocale(LC_ALL, "ru_RU.utf8") == nullptr &&
      std::setlocale(LC_ALL, "C.UTF-8") == nullptr) {
    std::setlocale(LC_ALL, "C.utf8");
  }
  // A decimal comma would corrupt figures such as "0.21" in the log.
  std::setlocale(LC_NUMERIC, "C");
}

void ignoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

bool standardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

}  // namespace platform
