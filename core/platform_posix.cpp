#include <clocale>
#include <csignal>
#include <cstring>
#include <system_error>

#include <pthread.h>
#include <unistd.h>

#include "core/platform.h"

namespace platform {

bool startSockets() { return true; }

bool socketsNeedStart() { return false; }

void showErrorBox(const char*) {}

bool currentDirectory(char* buffer, size_t size) {
  return getcwd(buffer, size) != nullptr;
}

// POSIX hands the bytes of the command line as they were typed; UTF-8 on any
// system set up for it.
std::vector<std::string> utf8Arguments(int argc, char** argv) {
  return std::vector<std::string>(argv, argv + argc);
}

void useUtf8Console() {}

void holdConsoleIfAlone() {}

bool isSeparator(char c) { return c == '/'; }

bool hasDriveNames() { return false; }

void noteFailure() {}

std::string describeError(int error) {
  return std::error_code(error, std::generic_category()).message();
}

void setProgramLocale() {
  // The user's language for the system's messages. A locale named in the
  // environment but not installed leaves the whole call without effect.
  if (std::setlocale(LC_ALL, "") == nullptr) {
    std::setlocale(LC_ALL, "C");
  }
  // Byte-wise UTF-8 for texts whatever the user's character set: the
  // system's messages then arrive in UTF-8 like every other text, and case
  // folding never touches the bytes of a multibyte name.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    std::setlocale(LC_CTYPE, "C.utf8");
  }
  // A decimal comma would corrupt figures such as "0.21" in the log.
  std::setlocale(LC_NUMERIC, "C");
}

void ignoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

namespace {

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

bool (*interruptionCleanup)() = nullptr;
volatile sig_atomic_t keptSignal = 0;

void onInterruptionSignal(int signal) {
  if (!interruptionCleanup()) {
    keptSignal = signal;
    return;
  }
  // SA_RESETHAND restored the default action; the signal raised here stays
  // blocked until this handler returns, and then ends the process.
  raise(signal);
}

sigset_t interruptionSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kInterruptions) {
    sigaddset(&set, signal);
  }
  return set;
}

}  // namespace

void onInterruption(bool (*cleanup)()) {
  interruptionCleanup = cleanup;
  struct sigaction action {};
  action.sa_handler = onInterruptionSignal;
  action.sa_flags = SA_RESETHAND;
  // One cleanup at a time: the other interruptions wait until it is done.
  action.sa_mask = interruptionSet();
  for (int signal : kInterruptions) {
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
      sigaction(signal, &action, nullptr);
    }
  }
}

void endByPendingInterruption() {
  const int signal = keptSignal;
  if (signal != 0) {
    // SA_RESETHAND left the default action in place: this ends the process.
    raise(signal);
  }
}

void removeFileNow(const char* path) { unlink(path); }

static_assert(sizeof(sigset_t) <= 128, "the saved mask fits");

// Blocked signals stay pending and arrive when the mask is restored.
InterruptionsDeferred::InterruptionsDeferred() {
  const sigset_t set = interruptionSet();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &set, &previous);
  std::memcpy(saved_, &previous, sizeof(previous));
}

InterruptionsDeferred::~InterruptionsDeferred() {
  sigset_t previous;
  std::memcpy(&previous, saved_, sizeof(previous));
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

bool standardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace platform
