#include "examples/generate/stacked_plan.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "examples/generate/map_builder.h"
#include "examples/generate/map_random.h"

namespace mapgen {

namespace {

// Added to the seed of the lower storey for the upper one, so that the two
// differ in their rooms.
constexpr uint64_t kUpperSeedOffset = 7919;
constexpr uint64_t kJoinSeed = 0x5354414952ull;
// Rooms further apart than this (centre to centre) are no neighbours to join.
constexpr float kFarthestJoin = 1600.0f;

bool besideInPlan(const Room& a, const Room& b) {
  return b.minX > a.maxX || a.minX > b.maxX || b.minY > a.maxY || a.minY > b.maxY;
}

float centreDistance(const Room& a, const Room& b) {
  return std::hypot((a.minX + a.maxX - b.minX - b.maxX) * 0.5f,
                    (a.minY + a.maxY - b.minY - b.maxY) * 0.5f);
}

// The room of [first, last) nearest to `room` that a corridor can reach from
// it, skipping the rooms already joined; -1 when there is none.
int nearestBeside(const FloorPlan& plan, int room, int first, int last,
                  const std::vector<bool>& joined) {
  int best = -1;
  float bestDistance = kFarthestJoin;
  const Room& from = plan.rooms[static_cast<size_t>(room)];
  for (int other = first; other < last; ++other) {
    const Room& to = plan.rooms[static_cast<size_t>(other)];
    if (joined[static_cast<size_t>(other)] || !besideInPlan(from, to)) continue;
    const float distance = centreDistance(from, to);
    if (distance < bestDistance) {
      best = other;
      bestDistance = distance;
    }
  }
  return best;
}

void appendShifted(std::vector<Corridor>& corridors, const std::vector<Corridor>& from,
                   size_t first, size_t last, int shift) {
  for (size_t i = first; i < last; ++i) {
    Corridor corridor = from[i];
    corridor.from += shift;
    corridor.to += shift;
    corridors.push_back(std::move(corridor));
  }
}

}  // namespace

FloorPlan planStackedFloors(int32_t nodesPerStorey, uint64_t seed) {
  if (nodesPerStorey > kMaxNodes / 2 - 64) {
    throw std::invalid_argument("a stacked map has two storeys of at most " +
                                std::to_string(kMaxNodes / 2 - 64) + " nodes");
  }
  const FloorPlan lower = planFloors(nodesPerStorey, seed, 1);
  const FloorPlan upper = planFloors(nodesPerStorey, seed + kUpperSeedOffset, 1);
  const int lowerRooms = static_cast<int>(lower.rooms.size());
  const int upperRooms = static_cast<int>(upper.rooms.size());

  FloorPlan plan;
  plan.levelHeights = {lower.levelHeights[0], lower.levelHeights[0] + kStoreyRise};
  plan.rooms = lower.rooms;
  for (Room room : upper.rooms) {
    room.level = 1;
    room.height += kStoreyRise;
    plan.rooms.push_back(std::move(room));
  }
  MapRandom random(seed ^ kJoinSeed);
  std::vector<bool> joined(plan.rooms.size(), false);
  // The builder wants corridor i to lead to room i + 1: the lower storey's
  // tree, a staircase up to the first upper room, then the upper tree.
  const int firstUpper = lowerRooms;
  const int foot = nearestBeside(plan, firstUpper, 0, lowerRooms, joined);
  if (foot < 0) throw std::runtime_error("no room beside the first upper room");
  joined[static_cast<size_t>(foot)] = true;
  joined[static_cast<size_t>(firstUpper)] = true;
  const size_t lowerTree = static_cast<size_t>(lowerRooms - 1);
  const size_t upperTree = static_cast<size_t>(upperRooms - 1);
  appendShifted(plan.corridors, lower.corridors, 0, lowerTree, 0);
  plan.corridors.push_back(corridorBetween(plan, foot, firstUpper, Passage::Stairs, random));
  appendShifted(plan.corridors, upper.corridors, 0, upperTree, firstUpper);
  appendShifted(plan.corridors, lower.corridors, lowerTree, lower.corridors.size(), 0);
  appendShifted(plan.corridors, upper.corridors, upperTree, upper.corridors.size(), firstUpper);
  // A second staircase, and a ledge to drop from, between other rooms.
  const Passage joins[] = {Passage::Stairs, Passage::Drop};
  int upperRoom = firstUpper + upperRooms - 1;
  for (Passage kind : joins) {
    for (; upperRoom > firstUpper; --upperRoom) {
      const int lowerRoom = nearestBeside(plan, upperRoom, 0, lowerRooms, joined);
      if (lowerRoom < 0) continue;
      joined[static_cast<size_t>(lowerRoom)] = true;
      // Stairs climb from the lower room; a drop starts on the upper side.
      plan.corridors.push_back(kind == Passage::Drop
                                   ? corridorBetween(plan, upperRoom, lowerRoom, kind, random)
                                   : corridorBetween(plan, lowerRoom, upperRoom, kind, random));
      --upperRoom;
      break;
    }
  }
  return plan;
}

std::vector<Node> generateStackedMap(int32_t nodesPerStorey, uint64_t seed) {
  return buildMap(planStackedFloors(nodesPerStorey, seed));
}

}  // namespace mapgen
