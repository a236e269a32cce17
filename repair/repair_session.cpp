#include "repair/repair_session.h"

#include <algorithm>

void RepairSession::noteDeletedNode(int32_t index, const Vec3& origin) {
  deletedNodes_.push_back({index, origin});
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
}

void RepairSession::noteRemovedLink(int32_t from, int32_t to) { removedLinks_.push_back({from, to}); }
