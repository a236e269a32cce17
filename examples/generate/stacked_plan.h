// A level of two storeys, the upper one over the lower one in plan: what a
// view from above cannot show, and what the pictures draw as one panel per
// floor. Staircases join the storeys, and a ledge drops from the upper one.
#pragma once

#include <cstdint>
#include <vector>

#include "examples/generate/floor_plan.h"
#include "graph/node.h"

namespace mapgen {

// The upper storey stands this much above the lower one: well over a
// player's height, as storeys of a building do.
constexpr float kStoreyRise = 256.0f;

// REQUIRES: kMinMapNodes <= nodesPerStorey <= kMaxNodes / 2 - 64. Two flat
// storeys of nodesPerStorey nodes each, plus the corridors between them; the
// same arguments give the same plan.
FloorPlan planStackedFloors(int32_t nodesPerStorey, uint64_t seed);

std::vector<Node> generateStackedMap(int32_t nodesPerStorey, uint64_t seed);

}  // namespace mapgen
