#include "draw/floors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Nodes of one floor stand within about a step of each other: a node counts
// its neighbours this far above and below it.
constexpr double kNeighbourReach = 24.0;
// Storeys of a playable level are at least a player's height apart, well
// over this; the heights of one floor never leave a gap this wide.
constexpr double kFloorGap = 48.0;
// A height holds a floor when this share of all nodes stands near it; stairs
// and slopes spread their few nodes over many heights and stay below it.
constexpr size_t kFloorShareDivisor = 20;
// ... and never fewer than this many nodes, so that three nodes do not make
// three floors.
constexpr size_t kMinFloorNodes = 3;

struct Height {
  double z;
  size_t node;
};

std::vector<Height> finiteHeights(const std::vector<Node>& nodes) {
  std::vector<Height> heights;
  for (size_t i = 0; i < nodes.size(); ++i) {
    const float z = nodes[i].origin.z;
    if (std::isfinite(z)) heights.push_back({static_cast<double>(z), i});
  }
  std::sort(heights.begin(), heights.end(), [](const Height& a, const Height& b) {
    return a.z < b.z || (a.z == b.z && a.node < b.node);
  });
  return heights;
}

// Whether each sorted height has enough neighbours to belong to a floor.
std::vector<bool> crowdedHeights(const std::vector<Height>& sorted, size_t nodeCount) {
  const size_t needed = std::max(kMinFloorNodes, nodeCount / kFloorShareDivisor);
  std::vector<bool> crowded(sorted.size(), false);
  size_t first = 0, last = 0;  // the window [first, last) around sorted[i]
  for (size_t i = 0; i < sorted.size(); ++i) {
    while (sorted[i].z - sorted[first].z > kNeighbourReach) ++first;
    while (last < sorted.size() && sorted[last].z - sorted[i].z <= kNeighbourReach) ++last;
    crowded[i] = last - first >= needed;
  }
  return crowded;
}

// The floors made of crowded heights: a new floor starts after a wide gap.
std::vector<Floor> crowdedFloors(const std::vector<Height>& sorted,
                                 const std::vector<bool>& crowded) {
  std::vector<Floor> floors;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (!crowded[i]) continue;
    const float z = static_cast<float>(sorted[i].z);
    if (floors.empty() || sorted[i].z - floors.back().high > kFloorGap) {
      floors.push_back({z, z});
    } else {
      floors.back().high = z;
    }
  }
  return floors;
}

double distanceTo(const Floor& floor, double z) {
  if (z < floor.low) return floor.low - z;
  if (z > floor.high) return z - floor.high;
  return 0.0;
}

// The floor nearest to a height; the lower one on a tie.
int nearestFloor(const std::vector<Floor>& floors, double z) {
  int best = 0;
  for (size_t f = 1; f < floors.size(); ++f) {
    if (distanceTo(floors[f], z) < distanceTo(floors[static_cast<size_t>(best)], z)) {
      best = static_cast<int>(f);
    }
  }
  return best;
}

}  // namespace

FloorSplit findFloors(const std::vector<Node>& nodes) {
  FloorSplit split;
  split.floorOfNode.assign(nodes.size(), 0);
  if (nodes.empty()) return split;

  const std::vector<Height> sorted = finiteHeights(nodes);
  if (sorted.empty()) {
    split.floors.push_back({0.0f, 0.0f});
    return split;
  }
  std::vector<Floor> cores = crowdedFloors(sorted, crowdedHeights(sorted, sorted.size()));
  if (cores.empty()) {
    // No height is crowded: the whole level is one floor.
    cores.push_back({static_cast<float>(sorted.front().z), static_cast<float>(sorted.front().z)});
  }
  // Every floor's range grows to the nodes that joined it.
  split.floors = cores;
  std::vector<bool> widened(cores.size(), false);
  for (const Height& height : sorted) {
    const int f = nearestFloor(cores, height.z);
    split.floorOfNode[height.node] = f;
    Floor& floor = split.floors[static_cast<size_t>(f)];
    const float z = static_cast<float>(height.z);
    if (!widened[static_cast<size_t>(f)]) {
      floor = {z, z};
      widened[static_cast<size_t>(f)] = true;
    } else {
      floor.low = std::min(floor.low, z);
      floor.high = std::max(floor.high, z);
    }
  }
  return split;
}
