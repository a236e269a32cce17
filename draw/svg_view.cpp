#include "draw/svg_view.h"

#include <algorithm>
#include <cmath>

namespace {

// Radii beyond this are damaged data; they would shrink the whole map into a
// corner of the picture.
constexpr double kMaxWorldRadius = 512.0;
// A lone node, or a cluster smaller than this, is shown at this size rather
// than blown up without limit.
constexpr double kMinExtent = 64.0;

double usableRadius(float radius) {
  // NaN fails both comparisons and counts as no radius.
  if (!(radius > 0.0f)) return 0.0;
  return std::min(static_cast<double>(radius), kMaxWorldRadius);
}

}  // namespace

bool SvgView::drawable(const Vec3& position) {
  return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
}

void SvgView::include(const Vec3& position, float radius) {
  const double r = usableRadius(radius);
  const double x = position.x, y = position.y, z = position.z;
  if (empty_) {
    minX_ = x - r, maxX_ = x + r, minY_ = y - r, maxY_ = y + r, minZ_ = z, maxZ_ = z;
    empty_ = false;
    return;
  }
  minX_ = std::min(minX_, x - r), maxX_ = std::max(maxX_, x + r);
  minY_ = std::min(minY_, y - r), maxY_ = std::max(maxY_, y + r);
  minZ_ = std::min(minZ_, z), maxZ_ = std::max(maxZ_, z);
}

void SvgView::fit(double longSide) {
  const double extent = std::max({maxX_ - minX_, maxY_ - minY_, kMinExtent});
  scale_ = longSide / extent;
}

SvgPoint SvgView::at(const Vec3& position) const {
  // Picture rows grow downwards, the world's y upwards.
  return {(position.x - minX_) * scale_, (maxY_ - position.y) * scale_};
}

double SvgView::radius(float worldRadius) const {
  return std::max(kMinRadius, kDiscShare * usableRadius(worldRadius) * scale_);
}

int SvgView::heightLevel(float z) const {
  const double range = maxZ_ - minZ_;
  if (!(range > 0.0)) return kHeightLevels / 2;
  const double share = (static_cast<double>(z) - minZ_) / range;
  return std::clamp(static_cast<int>(share * kHeightLevels), 0, kHeightLevels - 1);
}

double SvgView::levelLow(int level) const {
  return minZ_ + (maxZ_ - minZ_) * static_cast<double>(level) / kHeightLevels;
}

double SvgView::mapWidth() const { return std::ceil((maxX_ - minX_) * scale_); }

double SvgView::mapHeight() const { return std::ceil((maxY_ - minY_) * scale_); }

double scaleBarUnits(double scale, double maxPixels) {
  const double most = maxPixels / scale;
  double power = 1.0;
  while (power * 10.0 <= most) power *= 10.0;
  if (power * 5.0 <= most) return power * 5.0;
  if (power * 2.0 <= most) return power * 2.0;
  return power;
}
