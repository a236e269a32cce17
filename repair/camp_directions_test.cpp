#include <gtest/gtest.h>

#include <limits>

#include "repair/camp_directions.h"

namespace {

Node campNode(Vec3 origin, Vec3 start, Vec3 end, int32_t flags = 0) {
  Node node;
  node.origin = origin;
  node.start = start;
  node.end = end;
  node.flags = flags;
  return node;
}

void expectVec(const Vec3& actual, const Vec3& expected) {
  // Exact: the angles are stepped to 360/65536 degree and must land on the step.
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
  EXPECT_EQ(actual.z, expected.z);
}

TEST(CampDirections, PointsBecomeSteppedViewAngles) {
  struct Case {
    const char* name;
    Node node;
    Vec3 start;
    Vec3 end;
  };
  const Case cases[] = {
      // Pitch about -9.648 negated and stepped; straight behind, yaw 180 is kept as -180.
      {"standing, ahead and behind", campNode({0, 0, 0}, {100, 0, 0}, {-100, 0, 0}),
       {9.64599609375f, 0, 0}, {9.64599609375f, -180, 0}},
      // Only the offset from the origin counts, its height included.
      {"standing, away from the world origin",
       campNode({1000, 2000, 300}, {1100, 2000, 0}, {900, 2000, 0}), {9.64599609375f, 0, 0},
       {9.64599609375f, -180, 0}},
      // The eye is 15 units up when crouching.
      {"crouching, to the side", campNode({0, 0, 0}, {0, 100, 0}, {0, 100, 0}, NodeFlag::Crouch),
       {8.525390625f, 90, 0}, {8.525390625f, 90, 0}},
      // Within 0.01 of the origin: looking straight down, pitch 270.
      {"points at the origin", campNode({5, 5, 40}, {5.005f, 4.995f, 0}, {5, 5, 0}),
       {90, 0, 0}, {90, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node node = c.node;
    repairCampDirections(node);
    expectVec(node.start, c.start);
    expectVec(node.end, c.end);
    EXPECT_EQ(node.origin.x, c.node.origin.x);
    EXPECT_EQ(node.flags, c.node.flags);
  }
}

TEST(CampDirections, CampFlagIsNotNeededAndOtherFlagsDoNotMatter) {
  // No camp points at all still yields angles: towards (0, 0) at origin height.
  Node plain = campNode({-100, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0x7fffffff & ~NodeFlag::Crouch);
  repairCampDirections(plain);
  expectVec(plain.start, {9.64599609375f, 0, 0});
  expectVec(plain.end, {9.64599609375f, 0, 0});
}

TEST(CampDirections, QuantisationWrapsIntoTheHalfOpenCircle) {
  struct Case {
    float degrees;
    float stored;
  };
  const Case cases[] = {
      {180.0f, 0.0f},       // 180 * 182.04445 rounds to 32768 in single precision
      {360.0f, -180.0f},    // 65536 keeps none of its low 16 bits
      {-90.0f, 90.0f},      // -16384 wraps to 49152
      {0.0f, -180.0f},
      {270.0f, 90.0f},
      {180.006f, 0.0054931640625f},  // one step up
      {179.999f, -0.0054931640625f},  // truncation: one step down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    EXPECT_EQ(quantizeAngle(c.degrees), c.stored);
  }
}

TEST(CampDirections, NonFiniteCoordinatesGiveDefinedAngles) {
  // A damaged file may hold any bit pattern; the integer conversion must not
  // be undefined for it (the sanitizer build checks this).
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Node node = campNode({nan, 0, inf}, {1e38f, -1e38f, 0}, {inf, 0, 0});
  repairCampDirections(node);
  EXPECT_EQ(node.start.x, -180.0f);
  EXPECT_EQ(node.end.y, -180.0f);
  EXPECT_EQ(quantizeAngle(1e30f), -180.0f);
  EXPECT_EQ(quantizeAngle(-inf), -180.0f);
}

}  // namespace
