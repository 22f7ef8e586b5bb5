// View volumes and boxes: which boxes a camera's frustum rejects, for ordinary and mirrored projections.
#include "platform/render/Frustum.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace mc {
namespace {

// Looking down -Z from the origin, as OpenGL's eye space does: 90 degrees wide, 1 to 100 deep.
Frustum Perspective() { return Frustum::FromMatrix(glm::perspective(90.0f * kDeg2Rad, 1.0f, 1.0f, 100.0f)); }

TEST(Frustum, BoxesInsideAcrossAndOutsideEachPlane) {
  const Frustum f = Perspective();
  struct Case {
    const char* name;
    Bounds box;
    bool visible;
  };
  const Case cases[] = {
      {"ahead", {{0, 0, -10}, Vec3(1)}, true},
      {"behind", {{0, 0, 10}, Vec3(1)}, false},
      {"before the near plane", {{0, 0, -0.2f}, Vec3(0.5f)}, false},
      {"across the near plane", {{0, 0, -1}, Vec3(0.5f)}, true},
      {"past the far plane", {{0, 0, -102}, Vec3(1)}, false},
      {"across the far plane", {{0, 0, -100.5f}, Vec3(1)}, true},
      {"off to the left", {{-30, 0, -10}, Vec3(1)}, false},
      {"across the left plane", {{-10.5f, 0, -10}, Vec3(1)}, true},
      {"above", {{0, 30, -10}, Vec3(1)}, false},
      {"below", {{0, -30, -10}, Vec3(1)}, false},
      {"around the camera", {{0, 0, 0}, Vec3(50)}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(f.Intersects(c.box), c.visible) << c.name;
  EXPECT_TRUE(f.Contains({0, 0, -50}));
  EXPECT_FALSE(f.Contains({0, 0, -0.5f}));
}

TEST(Frustum, MirroredOrthographicVolumeIsTheSameRegion) {
  // Negative sizes swap the sides of the projection, not the region it covers.
  for (float size : {10.0f, -10.0f}) {
    Frustum f = Frustum::FromMatrix(glm::ortho(-size, size, -size, size, 0.5f, 200.0f));
    EXPECT_TRUE(f.Intersects({{9, 9, -100}, Vec3(0.5f)})) << size;
    EXPECT_TRUE(f.Intersects({{-9, -9, -100}, Vec3(0.5f)})) << size;
    EXPECT_FALSE(f.Intersects({{12, 0, -100}, Vec3(1)})) << size;
    EXPECT_FALSE(f.Intersects({{0, -12, -100}, Vec3(1)})) << size;
    EXPECT_FALSE(f.Intersects({{0, 0, 5}, Vec3(1)})) << size;
  }
}

}  // namespace
}  // namespace mc
