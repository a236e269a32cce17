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

namespace {

void (*interruptionCleanup)() = nullptr;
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
      interruptionCleanup();
      break;
    default:
      break;
  }
  return FALSE;
}

}  // namespace

void onInterruption(void (*cleanup)()) {
  interruptionCleanup = cleanup;
  SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

// The savers open their files with delete sharing, so the deletion is taken
// even while the saver still has the file open; the file goes when its last
// handle closes, which the end of the process does.
void removeFileNow(const char* path) { DeleteFileA(path); }

InterruptionsDeferred::InterruptionsDeferred() { AcquireSRWLockExclusive(&interruptionLock); }

InterruptionsDeferred::~InterruptionsDeferred() { ReleaseSRWLockExclusive(&interruptionLock); }

}  // namespace platform
