// STUB until useless-connection removal lands.
#include "repair/angles.h"
Vec3 vectorToAngles(const Vec3&) { return Vec3{}; }
