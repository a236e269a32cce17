// Which process a temporary file belongs to, written into its name, so that
// a later run can tell the leftovers of a killed process from the file a
// running one is still writing. A process id alone is not enough: ids are
// reused, so the moment the process started goes with it; and ids mean
// nothing on another machine or in another PID namespace sharing the
// directory, so a tag of those goes with it too.
#pragma once

#include <cstdint>
#include <string>

struct ProcessIdentity {
  uint64_t id = 0;
  // When the process started, in the platform's own unit; 0 when it cannot
  // be read, and then only the id is compared.
  uint64_t start = 0;
};

// This process.
ProcessIdentity currentProcess();

// True only when the process is certainly gone: no process has the id, or
// the one that has it started at another moment. Any doubt (a process of
// another user, an unreadable start) answers false.
bool processIsGone(const ProcessIdentity& process);

// Eight hexadecimal digits naming this machine (and, on Linux, this PID
// namespace): two processes with equal tags see the same process ids.
std::string processSpaceTag();

// The text processSpaceTag hashes: the machine's name, and on Linux the PID
// namespace. Each platform's file defines it.
std::string processSpaceName();
