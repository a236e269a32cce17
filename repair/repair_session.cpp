#include "repair/repair_session.h"

#include <algorithm>

namespace {

// A position after earlier deletions, as the number it had in the graph as
// read: every deleted number at or below it pushed it one place forward.
int32_t numberAsRead(int32_t index, const std::vector<int32_t>& deletedNumbers) {
  int32_t number = index;
  for (int32_t deleted : deletedNumbers) {
    if (deleted > number) break;
    ++number;
  }
  return number;
}

}  // namespace

void RepairSession::noteDeletedNode(int32_t index, const Vec3& origin) {
  const int32_t number = numberAsRead(index, deletedNumbers_);
  deletedNodes_.push_back({index, origin, number});
  deletedNumbers_.insert(std::upper_bound(deletedNumbers_.begin(), deletedNumbers_.end(), number),
                         number);
  // The array closes the gap: links to the deleted node are gone, and every
  // position behind it moves one place forward.
  removedLinks_.erase(std::remove_if(removedLinks_.begin(), removedLinks_.end(),
                                     [index](const RemovedLink& link) {
                                       return link.from == index || link.to == index;
                                     }),
                      removedLinks_.end());
  for (RemovedLink& link : removedLinks_) {
    link.from -= link.from > index ? 1 : 0;
    link.to -= link.to > index ? 1 : 0;
  }
  repairedLinks_.erase(
      std::remove_if(repairedLinks_.begin(), repairedLinks_.end(),
                     [index](const RepairedLink& link) { return link.from == index; }),
      repairedLinks_.end());
  for (RepairedLink& link : repairedLinks_) link.from -= link.from > index ? 1 : 0;
}

void RepairSession::noteRemovedLink(int32_t from, int32_t to) { removedLinks_.push_back({from, to}); }

void RepairSession::noteRepairedLink(int32_t from, int32_t target) {
  repairedLinks_.push_back({from, target, from == target});
}
