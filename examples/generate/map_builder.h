// Turns a floor plan into the node array of a navigation graph: nodes where
// a bot can stand, links with their lengths, radii that fit the free space
// around each node, and the flags of crouch passages, doorways and camp spots.
#pragma once

#include <cstdint>
#include <vector>

#include "examples/generate/floor_plan.h"
#include "graph/node.h"

namespace mapgen {

// Node numbers equal positions, every link is two-way except the drops from
// ledges, and every node reaches every other.
std::vector<Node> buildMap(const FloorPlan& plan);

// REQUIRES: kMinMapNodes <= nodeCount <= kMaxNodes. A clean map of exactly
// nodeCount nodes; the same arguments give the same nodes.
std::vector<Node> generateMap(int32_t nodeCount, uint64_t seed);

}  // namespace mapgen
