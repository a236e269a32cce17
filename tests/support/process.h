// Runs the real nodix binary for end-to-end tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ProcessResult {
  int exitCode = -1;       // the exit status, or -1 when the process did not exit normally
  int signal = 0;          // the terminating signal, 0 when it exited normally
  bool timedOut = false;   // killed after the time limit
  std::string out;
  std::string err;
};

// Runs `program` with `args` in `workDir`, feeding `stdinText` on standard
// input (end of input after it). The child is killed after `timeoutSeconds`.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdinText, const std::string& workDir,
                         int timeoutSeconds = 120);

// runProcess without input that, while the child runs, asks signalWhen every
// millisecond or so and sends the child `signal` the first time it answers
// true. `signalled` tells whether the signal was sent.
ProcessResult runProcessAndSignal(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& workDir, int signal,
                                  const std::function<bool()>& signalWhen, bool& signalled,
                                  int timeoutSeconds = 60);

// runProcess for the nodix binary under test.
ProcessResult runNodix(const std::vector<std::string>& args, const std::string& workDir,
                       const std::string& stdinText = "");

// Absolute path of the nodix binary under test.
std::string nodixBinary();

// Runs nodix as the unprivileged user nobody (permission bits do not stop
// root), from a copy of the binary that any user may execute wherever the
// build tree lives. Sets `available` to false when privileges cannot be
// dropped here; the result is then empty.
ProcessResult runNodixUnprivileged(const std::vector<std::string>& args,
                                   const std::string& workDir, bool& available);

// The absolute path of a program on PATH, or "" when there is none.
std::string findProgram(const std::string& name);
