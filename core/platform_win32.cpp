#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <conio.h>
#include <winsock2.h>
#include <windows.h>
#include <shellapi.h>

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

namespace {

std::wstring wideOf(const char* utf8) {
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  if (length <= 0) {
    return std::wstring();
  }
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], length);
  wide.pop_back();  // the terminating zero
  return wide;
}

std::string utf8Of(const wchar_t* wide) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 0) {
    return std::string();
  }
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, &utf8[0], length, nullptr, nullptr);
  utf8.pop_back();
  return utf8;
}

// The console's output code page before the run switched it; 0 when there
// was nothing to switch or put back.
UINT consoleCodePageBefore = 0;

void restoreConsoleCodePage() {
  if (consoleCodePageBefore != 0) {
    SetConsoleOutputCP(consoleCodePageBefore);
  }
}

// The last failure noted by noteFailure, on this thread.
struct NotedFailure {
  int error = 0;
  DWORD code = 0;
};
thread_local NotedFailure notedFailure;

std::string systemText(DWORD code) {
  wchar_t* text = nullptr;
  const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                      FORMAT_MESSAGE_IGNORE_INSERTS;
  if (FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr) ==
      0) {
    return std::string();
  }
  std::string utf8 = utf8Of(text);
  LocalFree(text);
  // The system's texts end in a full stop and a line end.
  while (!utf8.empty() && std::strchr(" .\r\n", utf8.back()) != nullptr) {
    utf8.pop_back();
  }
  return utf8;
}

}  // namespace

bool currentDirectory(char* buffer, size_t size) {
  const DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) {
    return false;
  }
  std::wstring wide(length, L'\0');
  if (GetCurrentDirectoryW(length, &wide[0]) + 1 != length) {
    return false;
  }
  const std::string utf8 = utf8Of(wide.c_str());
  if (utf8.empty() || utf8.size() >= size) {
    return false;
  }
  std::memcpy(buffer, utf8.c_str(), utf8.size() + 1);
  return true;
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return std::vector<std::string>(argv, argv + argc);
  }
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) {
    arguments.push_back(utf8Of(wide[i]));
  }
  LocalFree(wide);
  return arguments;
}

void useUtf8Console() {
  const UINT before = GetConsoleOutputCP();  // 0 without a console
  if (before != 0 && before != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
    consoleCodePageBefore = before;
    std::atexit(restoreConsoleCodePage);
  }
}

// A console shared with a shell lists the shell too; one that lists this
// process alone was opened for it and closes with it.
void holdConsoleIfAlone() {
  DWORD processes[2];
  DWORD mode;
  if (GetConsoleProcessList(processes, 2) != 1 ||
      !GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode)) {
    return;
  }
  std::printf("Press any key to close this window.");
  std::fflush(stdout);
  _getch();
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool hasDriveNames() { return true; }

void noteFailure() { notedFailure = NotedFailure{errno, GetLastError()}; }

std::string describeError(int error) {
  if (notedFailure.error == error && notedFailure.code != 0) {
    const std::string text = systemText(notedFailure.code);
    if (!text.empty()) {
      return text;
    }
  }
  return std::strerror(error);
}

void setProgramLocale() {
  // The user's own locale with UTF-8 texts; the system's messages follow the
  // user's language through FormatMessage whatever the C library's locale.
  if (std::setlocale(LC_ALL, ".UTF-8") == nullptr) {
    std::setlocale(LC_ALL, "");
  }
  // A decimal comma would corrupt figures such as "0.21" in the log.
  std::setlocale(LC_NUMERIC, "C");
}

// A broken pipe is already an ordinary write error here.
void ignoreBrokenPipe() {}

namespace {

bool (*interruptionCleanup)() = nullptr;
// Held by InterruptionsDeferred, and by the cleanup for good: the process is
// about to end, and no saver may start another file meanwhile.
SRWLOCK interruptionLock = SRWLOCK_INIT;

// Windows calls this on a thread of its own. Answering FALSE passes the event
// on to the default handler, which ends the process as it always would.
BOOL WINAPI onConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      AcquireSRWLockExclusive(&interruptionLock);
      // The console ends the process once this returns, whatever the
      // cleanup answers: a kept interruption does not exist here.
      static_cast<void>(interruptionCleanup());
      restoreConsoleCodePage();
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

void onInterruption(bool (*cleanup)()) {
  interruptionCleanup = cleanup;
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void endByPendingInterruption() {}

// The savers open their files with delete sharing, so the deletion is taken
// even while the saver still has the file open; the file goes when its last
// handle closes, which the end of the process does. The console event runs
// on a thread of its own, so the conversion of the name may allocate.
void removeFileNow(const char* path) { DeleteFileW(wideOf(path).c_str()); }

InterruptionsDeferred::InterruptionsDeferred() { AcquireSRWLockExclusive(&interruptionLock); }

InterruptionsDeferred::~InterruptionsDeferred() { ReleaseSRWLockExclusive(&interruptionLock); }

// _isatty also says yes for the NUL device; only a console has a console mode.
bool standardInputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

bool standardErrorIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

}  // namespace platform
