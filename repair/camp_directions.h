#pragma once

#include <cstdint>

#include "graph/node.h"

// PWF files store a camp spot's two look-at points (start and end, x and y
// on the ground); the game wants view angles. Replaces each point by the
// angles (negated pitch, yaw, 0) of the line from an eye over the node's
// origin to it, quantised to 16-bit steps, each in -180 up to below 180.
void repairCampDirections(Node& node);

// Brings an angle in degrees to the step of a 16-bit angle and into
// -180 up to below 180, the way the game stores view angles.
float quantizeAngle(float degrees);
