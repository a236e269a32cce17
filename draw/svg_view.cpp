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
// The legend needs this much width whatever the shape of the map.
constexpr double kMinWidth = 800.0;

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

void SvgView::fit() {
  const double extent = std::max({maxX_ - minX_, maxY_ - minY_, kMinExtent});
  scale_ = kLongSide / extent;
}

SvgPoint SvgView::at(const Vec3& position) const {
  // Picture rows grow downwards, the world's y upwards.
  return {kMargin + (position.x - minX_) * scale_, kMargin + (maxY_ - position.y) * scale_};
}

double SvgView::radius(float worldRadius) const {
  return std::max(kMinRadius, usableRadius(worldRadius) * scale_);
}

int SvgView::heightLevel(float z) const {
  const double range = maxZ_ - minZ_;
  if (!(range > 0.0)) return kHeightLevels / 2;
  const double share = (static_cast<double>(z) - minZ_) / range;
  return std::clamp(static_cast<int>(share * kHeightLevels), 0, kHeightLevels - 1);
}

int SvgView::width() const {
  const double map = std::ceil((maxX_ - minX_) * scale_) + 2 * kMargin;
  return static_cast<int>(std::max(map, kMinWidth));
}

double SvgView::legendTop() const {
  return std::ceil((maxY_ - minY_) * scale_) + 2 * kMargin;
}

int SvgView::height() const { return static_cast<int>(legendTop() + kLegendHeight); }

double scaleBarUnits(double scale, double maxPixels) {
  const double most = maxPixels / scale;
  double power = 1.0;
  while (power * 10.0 <= most) power *= 10.0;
  if (power * 5.0 <= most) return power * 5.0;
  if (power * 2.0 <= most) return power * 2.0;
  return power;
}
