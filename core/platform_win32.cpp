#include <clocale>

#include <direct.h>
#include <winsock2.h>
#include <windows.h>

#include "core/platform.h"

namespace platform {

bool startSockets() {
  WSADATA data;
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

bool socketsNeedStart() { return true; }

void showErrorBox(const char* text) {
  // Only closes a window this thread created; a console program has none.
  DestroyWindow(GetForegroundWindow());
  MessageBoxA(GetActiveWindow(), text, "", MB_ICONERROR | MB_OK);
}

bool currentDirectory(char* buffer, size_t size) {
  return _getcwd(buffer, static_cast<int>(size)) != nullptr;
}

void setProgramLocale() {
  if (std::setlocale(LC_ALL, "ru_RU.utf8") == nullptr) {
    std::setlocale(LC_ALL, ".UTF-8");
  }
  // A decimal comma would corrupt figures such as "0.21" in the log.
  std::setlocale(LC_NUMERIC, "C");
}

// A broken pipe is already an ordinary write error here.
void ignoreBrokenPipe() {}

// _isatty also says yes for the NUL device; only a console has a console mode.
bool standardInputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

}  // namespace platform
