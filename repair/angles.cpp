#include "repair/angles.h"

#include <cmath>

namespace {

// The single-precision atan2 of one C library need not round like another's,
// and a different last bit moves a thinning or camp decision; the double
// result, rounded once, is the same on every platform but for results within
// a hair of a rounding boundary.
float roundedAtan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

}  // namespace

Vec3 vectorToAngles(const Vec3& v) {
  Vec3 angles;
  if (std::fabs(v.x) < 0.01f && std::fabs(v.y) < 0.01f) {
    angles.x = v.z > 0.0f ? 90.0f : 270.0f;
    return angles;
  }
  // Every step goes through a float variable so that neither excess precision
  // nor a fused multiply-add changes the result: thresholds downstream
  // compare against these values exactly.
  const float xx = v.x * v.x;
  const float yy = v.y * v.y;
  const float planeSquared = xx + yy;
  const float plane = std::sqrt(planeSquared);
  const float pitchRadians = roundedAtan2(v.z, plane);
  angles.x = pitchRadians * kDegreesPerRadian;
  angles.y = yawDegrees(v.x, v.y);
  return angles;
}

float yawDegrees(float x, float y) {
  if (std::fabs(x) < 0.01f && std::fabs(y) < 0.01f) {
    return 0.0f;
  }
  const float radians = roundedAtan2(y, x);
  return radians * kDegreesPerRadian;
}
