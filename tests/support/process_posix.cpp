/*
 * Starts child processes for the end-to-end tests and collects how they ended and what they wrote.
 * runChild forks, points the child's standard streams at files in a fresh scratch directory, and
 * polls for its end, calling an optional hook between looks. runProcess, runProcessAndSignal and
 * runNodix are thin layers over runChild. When running as root, runNodixUnprivileged goes through
 * setpriv with a copy of the binary kept by a static PublicCopy for the life of the test program.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

}  // namespace

std::string nodixBinary() { return NODIX_BINARY; }

namespace {

// Runs the child to its end; whileRunning is asked between two looks at it.
ProcessResult runChild(const std::string& program, const std::vector<std::string>& args,
                       const std::string& stdinText, const std::string& workDir,
                       int timeoutSeconds, const std::function<void(pid_t)>& whileRunning) {
  // Files, not pipes: no deadlock however much the child writes.
  char pattern[] = "/tmp/nodix-run-XXXXXX";
  // mkdtemp replaces the XXXXXX in `pattern`, so each run gets its own directory.
  fs::path scratch = mkdtemp(pattern);
  fs::path inPath = scratch / "in", outPath = scratch / "out", errPath = scratch / "err";
  std::ofstream(inPath, std::ios::binary) << stdinText;

  // argv points into `program` and `args`, which stay alive until the exec.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);

  // Flushing before the fork keeps output buffered in this process from being written a second
  // time by the child.
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int in = open(inPath.c_str(), O_RDONLY);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Any failure to set up the child's streams or directory exits with 127, the same code as a
    // failed execv. execv takes `program` as a path and does not search PATH.
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
        dup2(err, 2) < 0 || chdir(workDir.c_str()) != 0) {
      _exit(127);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }

  ProcessResult result;
  int status = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The blocking wait after SIGKILL reaps the child, so `status` records death by SIGKILL
      // alongside timedOut.
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.timedOut = true;
      break;
    }
    if (whileRunning) {
      whileRunning(pid);
    }
    // With a hook the loop sleeps 1 ms, so the hook is asked about once a millisecond.
    std::this_thread::sleep_for(std::chrono::milliseconds(whileRunning ? 1 : 2));
  }
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  // The files are read only after the child has ended, so they hold all of its output.
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  fs::remove_all(scratch);
  return result;
}

}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& stdinText, const std::string& workDir,
                         int timeoutSeconds) {
  return runChild(program, args, stdinText, workDir, timeoutSeconds, nullptr);
}

ProcessResult runProcessAndSignal(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& workDir, int signal,
                                  const std::function<bool()>& signalWhen, bool& signalled,
                                  int timeoutSeconds) {
  signalled = false;
  // `signalled` makes sure the signal goes out at most once, even if signalWhen keeps answering
  // true.
  return runChild(program, args, "", workDir, timeoutSeconds, [&](pid_t pid) {
    if (!signalled && signalWhen()) {
      kill(pid, signal);
      signalled = true;
    }
  });
}

ProcessResult runNodix(const std::vector<std::string>& args, const std::string& workDir,
                       const std::string& stdinText) {
  return runProcess(nodixBinary(), args, stdinText, workDir);
}

namespace {

const char* const kSetpriv = "/usr/bin/setpriv";

// A copy of the binary in a directory every user can enter, made on first
// use and removed when the test program ends.
class PublicCopy {
 public:
  // Any failed step leaves binary_ empty, which runNodixUnprivileged treats as unavailable; the
  // destructor still removes directory_.
  PublicCopy() {
    char pattern[] = "/tmp/nodix-public-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
      return;
    }
    directory_ = pattern;
    // The owner gets full rights and group and others get read and execute, so a user without
    // privileges can reach and run the copy.
    const fs::perms everyoneRuns = fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec;
    std::error_code error;
    fs::copy_file(nodixBinary(), directory_ / "nodix", error);
    if (!error) fs::permissions(directory_, everyoneRuns, error);
    if (!error) fs::permissions(directory_ / "nodix", everyoneRuns, error);
    if (!error) binary_ = (directory_ / "nodix").string();
  }
  ~PublicCopy() {
    std::error_code ignored;
    if (!directory_.empty()) fs::remove_all(directory_, ignored);
  }
  const std::string& binary() const { return binary_; }

 private:
  fs::path directory_;
  std::string binary_;
};

}  // namespace

ProcessResult runNodixUnprivileged(const std::vector<std::string>& args,
                                   const std::string& workDir, bool& available) {
  available = false;
  // A non-root user is already unprivileged, so the binary runs as it is and counts as available.
  if (geteuid() != 0) {
    available = true;
    return runNodix(args, workDir);
  }
  // Being static, the copy is made once on the first root call and removed when the program's
  // statics are destroyed.
  static PublicCopy copy;
  const std::string& binary = copy.binary();
  if (binary.empty() || access(kSetpriv, X_OK) != 0) {
    return ProcessResult();
  }
  std::vector<std::string> all = {"--reuid=65534", "--regid=65534", "--clear-groups", binary};
  std::vector<std::string> probeArgs = all;
  probeArgs.push_back("--version");
  // Running the copy with --version through setpriv first checks that ids can be dropped here, so
  // a failure to drop them is not mistaken for nodix failing.
  ProcessResult probe = runProcess(kSetpriv, probeArgs, "", "/");
  if (probe.exitCode != 0) {
    return ProcessResult();
  }
  available = true;
  all.insert(all.end(), args.begin(), args.end());
  // The child gets empty standard input.
  return runProcess(kSetpriv, all, "", workDir);
}

// Looks through the PATH directories in order and returns the first executable match. Empty
// entries are skipped, and an unset PATH gives "".
std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const std::string candidate = directory + "/" + name;
    if (!directory.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}
