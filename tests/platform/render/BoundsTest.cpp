// Axis-aligned boxes: growing to take in points, and the box around a turned and scaled box.
#include "platform/render/Bounds.h"

#include <gtest/gtest.h>

namespace mc {
namespace {

TEST(Bounds, TransformedBoxCoversTheTurnedAndScaledBox) {
  Bounds unit{{0, 0, 0}, Vec3(0.5f)};
  Mat4 m = Compose({10, 0, 0}, AngleAxis(45.0f, axis::Up), {2, 1, 1});
  Bounds b = unit.Transformed(m);
  EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
  // A 2 x 1 footprint turned 45 degrees spans (2 + 1) / sqrt(2) on X and Z.
  EXPECT_NEAR(b.extents.x, 1.5f / std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(b.extents.z, 1.5f / std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
  Bounds grown = unit;
  grown.Encapsulate(Vec3(3, 0, 0));
  EXPECT_EQ(grown.Min(), Vec3(-0.5f));
  EXPECT_EQ(grown.Max(), Vec3(3, 0.5f, 0.5f));
  EXPECT_TRUE(grown.Contains({2, 0, 0}));
  EXPECT_FALSE(grown.Contains({2, 1, 0}));
}

}  // namespace
}  // namespace mc
