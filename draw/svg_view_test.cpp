#include "draw/svg_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(SvgView, FlipsYAndFitsTheLongSide) {
  SvgView view;
  view.include({-100.0f, 0.0f, 0.0f}, 0.0f);
  view.include({300.0f, 200.0f, 50.0f}, 0.0f);
  view.fit();
  EXPECT_EQ(view.scale(), 4.0);  // 1600 px for 400 units
  EXPECT_EQ(view.at({-100.0f, 0.0f, 0.0f}).x, 0.0);
  EXPECT_EQ(view.at({-100.0f, 0.0f, 0.0f}).y, 800.0);  // low y at the bottom
  EXPECT_EQ(view.at({300.0f, 200.0f, 0.0f}).y, 0.0);
  EXPECT_EQ(view.mapWidth(), 1600);
  EXPECT_EQ(view.mapHeight(), 800);
  EXPECT_EQ(view.heightLevel(0.0f), 0);
  EXPECT_EQ(view.heightLevel(25.0f), 2);
  EXPECT_EQ(view.heightLevel(50.0f), 3);
  // The legend labels each shade with the lowest height it stands for.
  EXPECT_EQ(view.levelLow(0), 0.0);
  EXPECT_EQ(view.levelLow(2), 25.0);
  EXPECT_EQ(view.highZ(), 50.0);
  // Panels side by side are fitted smaller.
  view.fit(800.0);
  EXPECT_EQ(view.scale(), 2.0);
}

TEST(SvgView, RadiiWidenTheViewAndStayVisible) {
  SvgView view;
  view.include({0.0f, 0.0f, 0.0f}, 100.0f);
  view.include({200.0f, 0.0f, 0.0f}, std::numeric_limits<float>::quiet_NaN());
  view.fit();
  EXPECT_EQ(view.scale(), 1600.0 / 300.0);
  EXPECT_EQ(view.at({0.0f, 0.0f, 0.0f}).x, 100.0 * view.scale());
  // Discs show half the radius, so that links between them stay in sight.
  EXPECT_EQ(view.radius(100.0f), 50.0 * view.scale());
  EXPECT_EQ(view.radius(0.0f), SvgView::kMinRadius);
  EXPECT_EQ(view.radius(-5.0f), SvgView::kMinRadius);
  EXPECT_EQ(view.heightLevel(0.0f), SvgView::kHeightLevels / 2);  // a flat graph
  // A damaged radius cannot shrink the map to a dot: it counts as 512 units.
  SvgView damaged;
  damaged.include({0.0f, 0.0f, 0.0f}, 1e30f);
  damaged.fit();
  EXPECT_EQ(damaged.scale(), 1600.0 / 1024.0);
}

TEST(SvgView, SmallAndHugeMapsStayInsideThePicture) {
  SvgView lone;
  lone.include({5.0f, 5.0f, 5.0f}, 0.0f);
  lone.fit();
  EXPECT_EQ(lone.scale(), 25.0);  // a lone node is shown as if 64 units wide
  EXPECT_EQ(lone.mapWidth(), 0);

  SvgView huge;
  huge.include({-3e38f, -3e38f, 0.0f}, 0.0f);
  huge.include({3e38f, 3e38f, 0.0f}, 0.0f);
  huge.fit();
  EXPECT_NEAR(huge.at({3e38f, -3e38f, 0.0f}).x, 1600.0, 1e-9);
  EXPECT_NEAR(huge.at({3e38f, -3e38f, 0.0f}).y, 1600.0, 1e-9);
  EXPECT_EQ(huge.mapWidth(), 1600);
  EXPECT_FALSE(SvgView::drawable({std::numeric_limits<float>::infinity(), 0.0f, 0.0f}));
  EXPECT_FALSE(SvgView::drawable({0.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()}));
}

TEST(SvgView, ScaleBarTakesOneTwoOrFiveTimesAPowerOfTen) {
  const struct {
    double scale;
    double units;
  } cases[] = {{16.0, 5.0}, {25.0, 2.0}, {1.0, 100.0}, {0.5, 200.0}, {0.1, 1000.0},
               {0.2, 500.0}, {0.17, 500.0}, {120.0, 1.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(scaleBarUnits(c.scale, 120.0), c.units) << c.scale;
  }
}

}  // namespace
