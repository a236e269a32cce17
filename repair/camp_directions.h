#pragma once

#include <cstdint>

#include "graph/node.h"

// Turns the two PWF camp points of a node (start and end, ground-plane x and
// y) into the quantised view angles under which an eye above the node's
// origin sees them: (negated pitch, yaw, 0), each in -180 up to below 180.
void repairCampDirections(Node& node);

// Brings an angle in degrees to the step of a 16-bit angle and into
// -180 up to below 180, the way the game stores view angles.
float quantizeAngle(float degrees);
