// The horizontal direction alone, for code that never looks at the pitch.
#pragma once

// The yaw in degrees (-180 ... 180) of the direction (x, y, any height), in
// single precision. Bit for bit the yaw of vectorToAngles in repair/angles.h,
// which the thinning's thresholds were always compared against; a direction
// with almost no horizontal part has yaw 0 there and here.
float yawDegrees(float x, float y);
