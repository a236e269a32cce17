// The floors of a level: nodes grouped by their height, so that a picture can
// show one floor at a time where floors lie over each other in plan.
#pragma once

#include <vector>

#include "graph/node.h"

struct Floor {
  float low;   // lowest node height (z) on this floor
  float high;  // highest node height on this floor
};

struct FloorSplit {
  std::vector<Floor> floors;     // from the lowest floor up; at least one when there are nodes
  std::vector<int> floorOfNode;  // one entry per node: index into floors
};

// Groups nodes into floors by height (stairs and ramps join the nearer floor).
// A floor is a height where many nodes stand close together; the few nodes
// between such heights (steps, slopes, drops) belong to the floor nearest to
// them. Nodes whose height is not finite join the lowest floor and widen no
// floor's range.
FloorSplit findFloors(const std::vector<Node>& nodes);
