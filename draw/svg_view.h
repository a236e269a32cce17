// Where the world lands in a graph picture: a top-down view with x to the
// right and y up, fitted to a fixed size on its long side, and a strip below
// it for the legend. All positions are picture pixels.
#pragma once

#include <cstdint>

#include "graph/node.h"

struct SvgPoint {
  double x = 0.0;
  double y = 0.0;
};

// A node's circle on the picture; not drawn when its position is not finite.
struct SvgNodeShape {
  bool drawn = false;
  SvgPoint centre;
  double radius = 0.0;
};

class SvgView {
 public:
  static constexpr double kMargin = 20.0;
  static constexpr double kLongSide = 1600.0;
  static constexpr double kLegendHeight = 72.0;
  // Nodes smaller than this on the picture would vanish.
  static constexpr double kMinRadius = 3.0;
  // Shades of a node's fill, from the lowest nodes to the highest.
  static constexpr int kHeightLevels = 4;

  // A position the picture can show: all three coordinates finite.
  static bool drawable(const Vec3& position);

  // Widens the view to a drawable position and the circle around it.
  void include(const Vec3& position, float radius);
  // Computes the scale. REQUIRES: called once, after the last include.
  void fit();

  SvgPoint at(const Vec3& position) const;
  // The drawn radius of a node, never below kMinRadius.
  double radius(float worldRadius) const;
  // 0 for the lowest node, kHeightLevels - 1 for the highest; a flat graph
  // sits in the middle.
  int heightLevel(float z) const;

  int width() const;
  int height() const;
  // The top of the legend strip.
  double legendTop() const;
  double scale() const { return scale_; }

 private:
  bool empty_ = true;
  double minX_ = 0.0, maxX_ = 0.0, minY_ = 0.0, maxY_ = 0.0;
  double minZ_ = 0.0, maxZ_ = 0.0;
  double scale_ = 1.0;
};

// The length of a scale bar: the largest of 1, 2 or 5 times a power of ten
// whose drawing is at most `maxPixels` long at `scale` pixels per unit.
// REQUIRES: maxPixels / scale >= 1.
double scaleBarUnits(double scale, double maxPixels);
