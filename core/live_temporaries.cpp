#include "core/live_temporaries.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/local_path.h"
#include "core/platform.h"

namespace {

// Savers nest at most a couple deep (a graph and its JSON companion), on each
// of up to 64 conversion threads and the main thread; a slot costs no
// resident memory until it is first used.
constexpr int kSlots = 160;
constexpr size_t kMaxPath = 4096;

// A slot goes Free -> Claimed (being filled or emptied) -> Live -> Claimed ->
// Free. Only a Live slot is read by the cleanup, which claims it first, so
// the main thread never rewrites a path the cleanup is reading.
enum SlotState : int { kFree, kClaimed, kLive };

struct Slot {
  std::atomic<int> state{kFree};
  char path[kMaxPath];
};

static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need lock-free atomics");

Slot slots[kSlots];
std::atomic<bool> handlerInstalled{false};

// Creations under way, and whether the cleanup of an interruption has begun.
// A creation counts itself before it looks at the flag and the cleanup sets
// the flag before it looks at the count, so one of the two always sees the
// other.
std::atomic<int> creating{0};
std::atomic<bool> cleaningUp{false};
// A creation is one open call and a copy; the bound only keeps a thread that
// hangs inside one from holding the process back for good.
constexpr long kMaxCleanupSpins = 1L << 28;

// Holds of the process's end under way, and whether one caught an
// interruption.
std::atomic<int> exitHolds{0};
std::atomic<bool> interruptionKept{false};
static_assert(std::atomic<bool>::is_always_lock_free, "signal handlers need lock-free atomics");

bool cleanUpOnInterruption() {
  cleaningUp.store(true);
  for (long spin = 0; creating.load() != 0 && spin < kMaxCleanupSpins; ++spin) {
  }
  removeAllLiveTemporaries();
  // Kept first and the holds counted after, while the last hold going away
  // counts itself out first and looks for a kept one after: one of the two
  // always sees the other, so the signal is never lost between them.
  interruptionKept.store(true);
  return exitHolds.load() == 0;
}

void installCleanup() {
  if (!handlerInstalled.exchange(true)) {
    platform::onInterruption(cleanUpOnInterruption);
  }
}

bool claim(Slot& slot, int from) {
  int expected = from;
  return slot.state.compare_exchange_strong(expected, kClaimed);
}

}  // namespace

int addLiveTemporary(const std::string& path) {
  std::error_code error;
  const std::string absolute = utf8Path(std::filesystem::absolute(nativePath(path), error));
  if (error || absolute.size() >= kMaxPath) {
    return kNotRemembered;
  }
  installCleanup();
  for (int place = 0; place < kSlots; ++place) {
    Slot& slot = slots[place];
    if (claim(slot, kFree)) {
      std::memcpy(slot.path, absolute.c_str(), absolute.size() + 1);
      slot.state.store(kLive);
      return place;
    }
  }
  return kNotRemembered;
}

void forgetLiveTemporary(int place) {
  if (place < 0 || place >= kSlots) {
    return;
  }
  // Claimed first, so that a cleanup under way is not freed from under it.
  if (claim(slots[place], kLive)) {
    slots[place].state.store(kFree);
  }
}

void removeAllLiveTemporaries() {
  for (Slot& slot : slots) {
    if (claim(slot, kLive)) {
      platform::removeFileNow(slot.path);
      slot.state.store(kFree);
    }
  }
}

LiveTemporaryCreation::LiveTemporaryCreation() {
  installCleanup();
  creating.fetch_add(1);
  allowed_ = !cleaningUp.load();
}

LiveTemporaryCreation::~LiveTemporaryCreation() { creating.fetch_sub(1); }

InterruptionExitHold::InterruptionExitHold() {
  installCleanup();
  exitHolds.fetch_add(1);
}

InterruptionExitHold::~InterruptionExitHold() {
  if (exitHolds.fetch_sub(1) == 1 && interruptionKept.load()) {
    // What the holder printed must reach its file or pipe before the end.
    std::fflush(nullptr);
    platform::endByPendingInterruption();
  }
}

bool InterruptionExitHold::interrupted() { return interruptionKept.load(); }
