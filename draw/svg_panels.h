// Which floors of a level share a map panel of the picture. Floors that lie
// over each other in plan would hide each other in a view from above, so
// they go into panels of their own, side by side; floors that do not (rooms
// on different heights beside each other) share one.
#pragma once

#include <vector>

#include "draw/floors.h"
#include "graph/node.h"

// The floors of each panel, lowest first; every floor in exactly one panel.
// One panel when no two floors overlap in plan.
std::vector<std::vector<int>> panelsOfFloors(const std::vector<Node>& nodes,
                                             const FloorSplit& split);

// The floor a height belongs to: the one whose range is nearest, the lower
// one on a tie. REQUIRES: at least one floor.
int floorOfHeight(const FloorSplit& split, float z);
