// Test helper of the Windows build: holds a file open without sharing it, as
// an editor or a game may, while it runs a command, and ends with the
// command's exit status.
//
//   hold_file.exe FILE PROGRAM [ARGUMENT]...
//
// The arguments are passed on as they are; they must not hold blanks.
#include <windows.h>
#include <shellapi.h>
#include <process.h>

#include <cstdio>
#include <vector>

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (arguments == nullptr || count < 3) {
    std::fprintf(stderr, "usage: hold_file FILE PROGRAM [ARGUMENT]...\n");
    return 2;
  }
  HANDLE held = CreateFileW(arguments[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: unable to open the file (%lu)\n", GetLastError());
    return 2;
  }
  std::vector<const wchar_t*> command(arguments + 2, arguments + count);
  command.push_back(nullptr);
  const intptr_t status = _wspawnv(_P_WAIT, arguments[2], command.data());
  CloseHandle(held);
  return static_cast<int>(status);
}
