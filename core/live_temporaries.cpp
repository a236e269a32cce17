#include "core/live_temporaries.h"

#include <atomic>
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
  if (!handlerInstalled.exchange(true)) {
    platform::onInterruption(removeAllLiveTemporaries);
  }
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
