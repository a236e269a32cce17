// Where the world lands in a graph picture: a top-down view with x to the
// right and y up, fitted to a given size on its long side. Positions are
// pixels of one map panel, (0, 0) at its top left corner; the page places
// the panels.
#pragma once

#include <cstdint>

#include "graph/node.h"

struct SvgPoint {
  double x = 0.0;
  double y = 0.0;
};

// A node's disc on the picture; not drawn when its position is not finite.
struct SvgNodeShape {
  bool drawn = false;
  SvgPoint centre;
  double radius = 0.0;
};

class SvgView {
 public:
  static constexpr double kLongSide = 1600.0;
  // Discs smaller than this on the picture would vanish.
  static constexpr double kMinRadius = 3.0;
  // A disc shows this share of the node's radius, so that the links between
  // the nodes of a room stay in sight between and over the discs.
  static constexpr double kDiscShare = 0.5;
  // Shades of a node's fill, from the lowest nodes to the highest.
  static constexpr int kHeightLevels = 4;

  // A position the picture can show: all three coordinates finite.
  static bool drawable(const Vec3& position);

  // Widens the view to a drawable position and the circle around it.
  void include(const Vec3& position, float radius);
  // Computes the scale. REQUIRES: called once, after the last include.
  void fit(double longSide = kLongSide);

  SvgPoint at(const Vec3& position) const;
  // The drawn radius of a node's disc, never below kMinRadius.
  double radius(float worldRadius) const;
  // 0 for the lowest node, kHeightLevels - 1 for the highest; a flat graph
  // sits in the middle.
  int heightLevel(float z) const;
  // The lowest height that falls in a level.
  double levelLow(int level) const;

  // The size of a map panel in pixels, whole.
  double mapWidth() const;
  double mapHeight() const;
  double scale() const { return scale_; }

  // The world's extent: what the included positions span.
  bool empty() const { return empty_; }
  double spanX() const { return maxX_ - minX_; }
  double spanY() const { return maxY_ - minY_; }
  double lowZ() const { return minZ_; }
  double highZ() const { return maxZ_; }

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
