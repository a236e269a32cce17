#pragma once

#include "graph/node.h"

// Degrees per radian as the thinning and the camp directions have always
// used it, in single precision.
constexpr float kDegreesPerRadian = 57.295776f;

// (pitch, yaw, roll) in degrees of a direction vector, single precision.
// Yaw lies in -180 ... 180 and pitch in -90 ... 90; a vector with almost no
// horizontal part looks straight up (pitch 90) or down (pitch 270).
Vec3 vectorToAngles(const Vec3& v);

// The yaw of vectorToAngles alone (which takes its yaw from here), for the
// thinning, which never looks at the pitch: the direction (x, y, any height)
// in degrees, 0 for a direction with almost no horizontal part.
float yawDegrees(float x, float y);
