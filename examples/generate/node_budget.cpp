#include "examples/generate/node_budget.h"

#include <vector>

namespace mapgen {

namespace {

// One way to change the node count by one step: a lattice row or column more
// or less in a room, or a hop more or less on a corridor leg.
struct Step {
  Room* room = nullptr;
  bool columns = false;  // the room's columns change, else its rows
  Corridor* corridor = nullptr;
  size_t leg = 0;
  int delta = 0;           // change of the node count
  float spacingAfter = 0;  // spacing along the changed axis or leg afterwards
};

void apply(const Step& step) {
  int sign = step.delta > 0 ? 1 : -1;
  if (step.corridor != nullptr) {
    step.corridor->hops[step.leg] += sign;
  } else if (step.columns) {
    step.room->columns += sign;
  } else {
    step.room->rows += sign;
  }
}

// Every allowed step that grows (grow) or shrinks the plan, rooms first.
std::vector<Step> stepsOf(FloorPlan& plan, bool grow) {
  std::vector<Step> steps;
  int sign = grow ? 1 : -1;
  for (Room& room : plan.rooms) {
    float width = room.maxX - room.minX;
    float depth = room.maxY - room.minY;
    int columns = room.columns + sign;
    int rows = room.rows + sign;
    if (columns >= 3) {
      steps.push_back({&room, true, nullptr, 0, sign * room.rows, width / (columns - 1)});
    }
    if (rows >= 3) {
      steps.push_back({&room, false, nullptr, 0, sign * room.columns, depth / (rows - 1)});
    }
  }
  for (Corridor& corridor : plan.corridors) {
    for (size_t leg = 0; leg < corridor.hops.size(); ++leg) {
      int hops = corridor.hops[leg] + sign;
      if (hops >= 1) {
        steps.push_back({nullptr, false, &corridor, leg, sign, corridor.legLength(leg) / hops});
      }
    }
  }
  std::vector<Step> allowed;
  for (const Step& step : steps) {
    float low = step.corridor != nullptr ? kMinCorridorHop : kMinRoomSpacing;
    float high = step.corridor != nullptr ? kMaxCorridorHop : kMaxRoomSpacing;
    if (step.spacingAfter >= low && step.spacingAfter <= high) allowed.push_back(step);
  }
  return allowed;
}

// Room steps before corridor steps; among those, the sparsest spot grows and
// the densest shrinks, so that spacing evens out over the map.
bool better(const Step& candidate, const Step& best, bool grow) {
  bool candidateRoom = candidate.room != nullptr;
  bool bestRoom = best.room != nullptr;
  if (candidateRoom != bestRoom) return candidateRoom;
  return grow ? candidate.spacingAfter > best.spacingAfter
              : candidate.spacingAfter < best.spacingAfter;
}

// The best step whose size is at most `limit` nodes, if any.
const Step* bestStep(const std::vector<Step>& steps, int limit, bool grow) {
  const Step* best = nullptr;
  for (const Step& step : steps) {
    int size = step.delta > 0 ? step.delta : -step.delta;
    if (size <= limit && (best == nullptr || better(step, *best, grow))) best = &step;
  }
  return best;
}

// Lattice points that can go without a node: inside the room, never two side
// by side, so the lattice around them stays connected.
std::vector<int> freeObstacleSpots(const Room& room) {
  std::vector<int> spots;
  for (int row = 1; row + 1 < room.rows; row += 2) {
    for (int column = 1; column + 1 < room.columns; column += 2) {
      int spot = row * room.columns + column;
      bool taken = false;
      for (int obstacle : room.obstacles) taken = taken || obstacle == spot;
      if (!taken) spots.push_back(spot);
    }
  }
  return spots;
}

bool placeObstacle(FloorPlan& plan, MapRandom& random) {
  int first = random.below(static_cast<int>(plan.rooms.size()));
  for (size_t i = 0; i < plan.rooms.size(); ++i) {
    Room& room = plan.rooms[(static_cast<size_t>(first) + i) % plan.rooms.size()];
    std::vector<int> spots = freeObstacleSpots(room);
    if (!spots.empty()) {
      room.obstacles.push_back(
          spots[static_cast<size_t>(random.below(static_cast<int>(spots.size())))]);
      return true;
    }
  }
  return false;
}

}  // namespace

BudgetFit fitNodeCount(FloorPlan& plan, int target, MapRandom& random) {
  constexpr int kAnySize = 1 << 30;
  // Too many: thin out until the plan fits or undershoots.
  while (plan.nodeCount() > target) {
    std::vector<Step> steps = stepsOf(plan, false);
    const Step* step = bestStep(steps, kAnySize, false);
    if (step == nullptr) return BudgetFit::TooManyNodes;
    apply(*step);
  }
  // Too few: grow by steps that do not overshoot; then, if it must, by the
  // smallest step that does, and take the surplus back with obstacles.
  while (plan.nodeCount() < target) {
    std::vector<Step> steps = stepsOf(plan, true);
    if (steps.empty()) return BudgetFit::TooFewNodes;
    const Step* step = bestStep(steps, target - plan.nodeCount(), true);
    if (step == nullptr) {
      step = &steps.front();
      for (const Step& other : steps) {
        if (other.delta < step->delta) step = &other;
      }
    }
    apply(*step);
  }
  while (plan.nodeCount() > target) {
    if (!placeObstacle(plan, random)) return BudgetFit::TooManyNodes;
  }
  return BudgetFit::Fits;
}

}  // namespace mapgen
