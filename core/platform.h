// The few operating-system services that differ between the POSIX and the
// Win32 build. Each side lives in platform_posix.cpp or platform_win32.cpp;
// the build compiles exactly one of them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// Starts the socket layer (Winsock 2.2 on Windows). True on success; POSIX
// needs no start-up and always succeeds.
bool startSockets();

// Whether sockets may only be used after startSockets() succeeded.
bool socketsNeedStart();

// Shows a modal error box with the text (Windows); a console-only platform
// has none, the text is already on standard error.
void showErrorBox(const char* text);

// Writes the current directory into buffer as UTF-8 (size bytes, terminating
// zero included). False when it does not fit or cannot be read.
bool currentDirectory(char* buffer, size_t size);

// The program's arguments as UTF-8 texts, argv[0] first. Windows hands a
// narrow argv in the system code page, which cannot hold every name; there
// the arguments are read again from the UTF-16 command line.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// Makes the console show UTF-8 output for the rest of the run, and puts back
// the code page it had when the process ends (Windows; elsewhere nothing).
void useUtf8Console();

// When the process is alone on its console (Windows: started from Explorer,
// by a double-click or a file dropped on the program), waits for a key
// before the window closes with the process; elsewhere nothing.
void holdConsoleIfAlone();

// Whether the character separates the parts of a path ('/', and '\\' on
// Windows), and whether names may start with a drive ("C:").
bool isSeparator(char c);
bool hasDriveNames();

// Remembers the system's own code for the file operation that just failed
// and set errno (Windows; elsewhere nothing), for describeError.
void noteFailure();

// Why a file operation failed, in UTF-8, without a final full stop: the
// system's text for errno, or on Windows the system's own more precise text
// (a file locked by another program, say) noted for that failure.
std::string describeError(int error);

// Sets the process locale from the environment (LC_ALL, LC_MESSAGES, LANG),
// so that the system's messages come in the user's language, with UTF-8
// texts; numbers always keep the "C" convention.
void setProgramLocale();

// Lets a write to standard output that has lost its reader fail like any
// other write error, instead of ending the process (SIGPIPE on POSIX).
void ignoreBrokenPipe();

// From now on, when the user interrupts the program (SIGINT, SIGTERM or
// SIGHUP; Ctrl+C, Ctrl+Break or closing the console on Windows), cleanup runs
// first and the process then ends the way it would have without it, so its
// exit status still names the signal. A signal the process was started with
// ignored stays ignored. cleanup must be async-signal-safe. On POSIX, a
// cleanup that answers false keeps the process alive for now: the signal is
// kept for endByPendingInterruption(), and the next one ends the process
// at once. Windows ends the process whatever cleanup answers.
void onInterruption(bool (*cleanup)());

// Ends the process by the interruption a cleanup kept back, if there is one.
void endByPendingInterruption();

// Deletes the file (a UTF-8 name); async-signal-safe. Failures are ignored.
void removeFileNow(const char* path);

// While one lives, the cleanup of an interruption waits for it to go. A file
// created and made known to the cleanup under it is thus never left behind
// by an interruption that falls between the two steps.
class InterruptionsDeferred {
 public:
  InterruptionsDeferred();
  ~InterruptionsDeferred();
  InterruptionsDeferred(const InterruptionsDeferred&) = delete;
  InterruptionsDeferred& operator=(const InterruptionsDeferred&) = delete;

 private:
  // The signal mask to restore (POSIX); unused on Windows.
  alignas(8) unsigned char saved_[128];
};

// Whether standard input is a terminal (a console window on Windows): a
// person may then be asked before a file is replaced.
bool standardInputIsTerminal();

// Whether standard error is a terminal (a console window on Windows): only
// a person watching one is helped by a progress line drawn in place.
bool standardErrorIsTerminal();

}  // namespace platform
