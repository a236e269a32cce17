#include "core/processors.h"

#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace platform {

unsigned usableProcessors() {
#ifdef __linux__
  // A fixed-size set covers 1024 processors; a bigger machine fails the call
  // and falls back to the online count below.
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&allowed));
  }
#endif
  const unsigned online = std::thread::hardware_concurrency();
  return online == 0 ? 1 : online;
}

}  // namespace platform
