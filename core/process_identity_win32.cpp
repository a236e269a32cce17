/*
 * Windows side of process identity. A process is named by its id and its creation time from
 * GetProcessTimes. processIsGone reopens the id, checks whether that process has exited, and
 * compares its creation time. The space name is the computer name alone.
 */
#include <windows.h>

#include <string>

#include "core/process_identity.h"

namespace {

// The creation time of an open process, in 100 ns units since 1601; 0 when
// it cannot be read.
uint64_t creationOf(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) {
    return 0;
  }
  // FILETIME splits the 64-bit count into two 32-bit halves: the high one is shifted up and the
  // low one joined below it.
  return (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

}  // namespace

ProcessIdentity currentProcess() {
  ProcessIdentity self;
  self.id = GetCurrentProcessId();
  self.start = creationOf(GetCurrentProcess());
  return self;
}

bool processIsGone(const ProcessIdentity& process) {
  if (process.id == 0 || process.id > MAXDWORD) {
    return false;
  }
  HANDLE handle =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process.id));
  if (handle == nullptr) {
    // Access denied: it runs, under another account.
    return GetLastError() == ERROR_INVALID_PARAMETER;
  }
  DWORD exitCode = 0;
  // An open can succeed for a process that has already exited, so the exit code is checked as
  // well.
  const bool ended = GetExitCodeProcess(handle, &exitCode) && exitCode != STILL_ACTIVE;
  const uint64_t start = creationOf(handle);
  CloseHandle(handle);
  return ended || (process.start != 0 && start != 0 && start != process.start);
}

std::string processSpaceName() {
  char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = sizeof(name);
  return GetComputerNameA(name, &size) ? std::string(name, size) : std::string();
}
