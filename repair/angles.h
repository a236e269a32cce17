#pragma once

#include "graph/node.h"

// (pitch, yaw, roll) in degrees of a direction vector, single precision.
Vec3 vectorToAngles(const Vec3& v);
