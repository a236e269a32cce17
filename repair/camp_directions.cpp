#include "repair/camp_directions.h"

#include "repair/angles.h"

namespace {

// Eye heights above a node's origin in game units, standing and crouching:
// the bots' own, so that a camp point is looked at from where a bot's eyes
// are.
constexpr float kStandingEye = 17.0f;
constexpr float kCrouchingEye = 15.0f;
// The single-precision value nearest to 65536 / 360, and 360 / 65536 exactly.
constexpr float kAngleToShort = 182.04445f;
constexpr float kShortToAngle = 0.0054931640625f;
constexpr float kHalfCircle = 180.0f;

// Truncation toward zero to int32. Values the type cannot hold (huge or NaN
// coordinates in a file) give the integer-indefinite value, as the x86
// conversion instruction does, instead of undefined behaviour.
int32_t truncateToInt32(float value) {
  if (value >= -2147483648.0f && value < 2147483648.0f) {
    return static_cast<int32_t>(value);
  }
  return INT32_MIN;
}

Vec3 campAngles(const Vec3& origin, const Vec3& point, float eyeHeight) {
  Vec3 toPoint;
  toPoint.x = point.x - origin.x;
  toPoint.y = point.y - origin.y;
  const float eyeZ = origin.z + eyeHeight;
  toPoint.z = origin.z - eyeZ;
  const Vec3 angles = vectorToAngles(toPoint);
  const float pitchTerm = kHalfCircle - angles.x;
  const float yawTerm = angles.y + kHalfCircle;
  Vec3 stored;
  stored.x = quantizeAngle(pitchTerm);
  stored.y = quantizeAngle(yawTerm);
  return stored;
}

}  // namespace

float quantizeAngle(float degrees) {
  const float scaled = degrees * kAngleToShort;
  const uint16_t steps = static_cast<uint16_t>(static_cast<uint32_t>(truncateToInt32(scaled)));
  const float stepped = static_cast<float>(steps) * kShortToAngle;
  return stepped - kHalfCircle;
}

void repairCampDirections(Node& node) {
  const float eyeHeight = (node.flags & NodeFlag::Crouch) != 0 ? kCrouchingEye : kStandingEye;
  // Both points are read before either is replaced.
  const Vec3 start = campAngles(node.origin, node.start, eyeHeight);
  const Vec3 end = campAngles(node.origin, node.end, eyeHeight);
  node.start = start;
  node.end = end;
}
