#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>

#include "core/process_identity.h"

namespace {

// The start of a process in clock ticks after boot, from /proc (Linux);
// 0 where there is no such file. The command name in the second field may
// hold blanks and parentheses, so fields are counted after its last ')'.
uint64_t startOf(uint64_t id) {
  std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t nameEnd = text.rfind(')');
  if (nameEnd == std::string::npos) {
    return 0;
  }
  // After the name: state is field 3, the start time field 22.
  constexpr int kFieldsToStart = 22 - 3;
  std::istringstream fields(text.substr(nameEnd + 1));
  std::string field;
  for (int i = 0; i < kFieldsToStart && fields >> field; ++i) {
  }
  uint64_t start = 0;
  return fields >> start ? start : 0;
}

}  // namespace

ProcessIdentity currentProcess() {
  ProcessIdentity self;
  self.id = static_cast<uint64_t>(getpid());
  self.start = startOf(self.id);
  return self;
}

bool processIsGone(const ProcessIdentity& process) {
  if (process.id == 0 || process.id > static_cast<uint64_t>(INT_MAX)) {
    return false;
  }
  if (kill(static_cast<pid_t>(process.id), 0) != 0) {
    // EPERM: it runs, as another user.
    return errno == ESRCH;
  }
  if (process.start == 0) {
    return false;
  }
  const uint64_t start = startOf(process.id);
  return start != 0 && start != process.start;
}

std::string processSpaceName() {
  char host[HOST_NAME_MAX + 1] = {};
  gethostname(host, sizeof(host) - 1);
  char space[PATH_MAX] = {};
  const ssize_t length = readlink("/proc/self/ns/pid", space, sizeof(space) - 1);
  return std::string(host) + '\n' + (length > 0 ? std::string(space, length) : "");
}
