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
  if (std::setlocale(LC_ALL, "ru_RU.utf8") == nullptr &&
      std::setlocale(LC_ALL, "C.UTF-8") == nullptr) {
    std::setlocale(LC_ALL, "C.utf8");
  }
  // A decimal comma would corrupt figures such as "0.21" in the log.
  std::setlocale(LC_NUMERIC, "C");
}

void ignoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

namespace {

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP};

void (*interruptionCleanup)() = nullptr;

void onInterruptionSignal(int signal) {
  interruptionCleanup();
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

void onInterruption(void (*cleanup)()) {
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
