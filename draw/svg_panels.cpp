#include "draw/svg_panels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

namespace {

// Two floors overlap where both have nodes in the same square of this side.
constexpr double kPlanCell = 128.0;
// A node further out than this is damaged data and takes no square.
constexpr double kFarthestCell = 1e9;
// A stair foot or a landing under a balcony makes a few shared squares; two
// floors overlap when they share at least this many, and ...
constexpr size_t kMinSharedCells = 2;
// ... at least this share of the squares of the smaller floor.
constexpr size_t kSharedCellDivisor = 10;

using Cells = std::set<std::pair<int64_t, int64_t>>;

std::vector<Cells> cellsOfFloors(const std::vector<Node>& nodes, const FloorSplit& split) {
  std::vector<Cells> cells(split.floors.size());
  for (size_t i = 0; i < nodes.size() && i < split.floorOfNode.size(); ++i) {
    const double x = nodes[i].origin.x, y = nodes[i].origin.y;
    if (!(std::fabs(x) < kFarthestCell && std::fabs(y) < kFarthestCell)) continue;
    const size_t floor = static_cast<size_t>(split.floorOfNode[i]);
    if (floor >= cells.size()) continue;
    cells[floor].insert({static_cast<int64_t>(std::floor(x / kPlanCell)),
                         static_cast<int64_t>(std::floor(y / kPlanCell))});
  }
  return cells;
}

bool overlapInPlan(const Cells& a, const Cells& b) {
  size_t shared = 0;
  for (const auto& cell : a) shared += b.count(cell);
  const size_t smaller = std::min(a.size(), b.size());
  return shared >= kMinSharedCells && shared * kSharedCellDivisor >= smaller;
}

double distanceTo(const Floor& floor, double z) {
  if (z < floor.low) return floor.low - z;
  if (z > floor.high) return z - floor.high;
  return 0.0;
}

}  // namespace

std::vector<std::vector<int>> panelsOfFloors(const std::vector<Node>& nodes,
                                             const FloorSplit& split) {
  const std::vector<Cells> cells = cellsOfFloors(nodes, split);
  std::vector<std::vector<int>> panels;
  // Each floor joins the first panel where it hides no floor already there.
  for (size_t floor = 0; floor < split.floors.size(); ++floor) {
    auto fits = [&](const std::vector<int>& panel) {
      return std::none_of(panel.begin(), panel.end(), [&](int other) {
        return overlapInPlan(cells[floor], cells[static_cast<size_t>(other)]);
      });
    };
    auto panel = std::find_if(panels.begin(), panels.end(), fits);
    if (panel == panels.end()) {
      panels.push_back({static_cast<int>(floor)});
    } else {
      panel->push_back(static_cast<int>(floor));
    }
  }
  return panels;
}

int floorOfHeight(const FloorSplit& split, float z) {
  int best = 0;
  for (size_t f = 1; f < split.floors.size(); ++f) {
    if (distanceTo(split.floors[f], z) < distanceTo(split.floors[static_cast<size_t>(best)], z)) {
      best = static_cast<int>(f);
    }
  }
  return best;
}
