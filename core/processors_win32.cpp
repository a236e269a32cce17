/*
 * Counts the set bits of this process's affinity mask; when the mask cannot be read or is 0, it
 * falls back to the online count, never below 1.
 */
#include "core/processors.h"

#include <bitset>
#include <thread>

#include <windows.h>

namespace platform {

unsigned usableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    return static_cast<unsigned>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
  }
  const unsigned online = std::thread::hardware_concurrency();
  return online == 0 ? 1 : online;
}

}  // namespace platform
