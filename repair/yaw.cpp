#include "repair/yaw.h"

#include <cmath>

#include "repair/angles.h"

float yawDegrees(float x, float y) {
  if (std::fabs(x) < 0.01f && std::fabs(y) < 0.01f) {
    return 0.0f;
  }
  // Rounded to float before the scaling, as vectorToAngles does.
  const float radians = std::atan2(y, x);
  return radians * kDegreesPerRadian;
}
