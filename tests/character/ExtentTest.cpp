// Extent: the near clip plane corners land on the corners of the camera's view.
#include "character/Extent.h"

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Checks the near plane corners by sending them back through the camera's own projection and
// comparing viewport coordinates, and then checks that they shift with the position passed in. The
// first test uses a turned and displaced camera, so an error in the axes would show up. The second
// compares two results from one unmoved camera.
TEST(CameraExtentTest, NearPlaneCornersAreTheViewCornersEnlargedByTheMargin) {
  test::HeadlessWorld world;
  GameObject& o = world.Create("Camera");
  o.GetTransform().SetPositionAndRotation(Vec3(3.0f, 2.0f, -1.0f), Euler(20.0f, 130.0f, 0.0f));
  Camera& camera = o.AddComponent<Camera>();
  camera.SetFieldOfView(50.0f);
  camera.SetNearClipPlane(0.5f);

  for (float margin : {0.0f, 0.2f}) {
    const ClipPlanePoints p = Extent::NearClipPlanePoints(camera, o.GetTransform().Position(), margin);
    // The viewport runs from 0 to 1 with its centre at 0.5, and the margin scales the half size
    // about that centre. A margin of 0 gives 0 and 1, while 0.2 gives -0.1 and 1.1, just outside
    // the view.
    const float lo = 0.5f - 0.5f * (1.0f + margin), hi = 0.5f + 0.5f * (1.0f + margin);
    const struct {
      Vec3 point;
      float vx, vy;
    } corners[] = {{p.UpperLeft, lo, hi}, {p.UpperRight, hi, hi}, {p.LowerLeft, lo, lo}, {p.LowerRight, hi, lo}};
    for (const auto& c : corners) {
      const Vec3 v = camera.WorldToViewportPoint(c.point);
      EXPECT_NEAR(v.x, c.vx, 1e-4f) << margin;
      EXPECT_NEAR(v.y, c.vy, 1e-4f) << margin;
      EXPECT_NEAR(v.z, 0.5f, 1e-4f) << margin;  // on the near plane
    }
  }
}

TEST(CameraExtentTest, CornersMoveWithTheGivenPositionNotTheCameras) {
  test::HeadlessWorld world;
  GameObject& o = world.Create("Camera");
  Camera& camera = o.AddComponent<Camera>();
  const ClipPlanePoints at_camera = Extent::NearClipPlanePoints(camera, Vec3(0.0f), 0.0f);
  const ClipPlanePoints moved = Extent::NearClipPlanePoints(camera, Vec3(1.0f, 2.0f, 3.0f), 0.0f);
  // The difference between the two corners has to equal the offset itself, so the size of the near
  // plane cancels out.
  EXPECT_NEAR(Distance(moved.LowerRight - at_camera.LowerRight, Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
  EXPECT_NEAR(Distance(moved.UpperLeft - at_camera.UpperLeft, Vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace mc
