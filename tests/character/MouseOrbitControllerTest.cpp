// MouseOrbitController: the pointer turns and zooms the view only while the primary button is held.
#include "character/MouseOrbitController.h"

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Feeds the same mouse and wheel input first with the button up and then with it down, so the
// button is the only difference between the two frames. The last frame pushes the pitch against
// its upper limit.
TEST(CameraMouseOrbitTest, TurnsAndZoomsOnlyWhileTheButtonIsHeld) {
  test::HeadlessWorld world;
  GameObject& target = world.Create("Target");
  target.GetTransform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
  GameObject& cam_object = world.Create("Viewer");
  auto& orbit = cam_object.AddComponent<MouseOrbitController>();
  orbit.target = Ref<Transform>(&target.GetTransform(), target.Life());
  InputRegistry& input = world.engine.Input();

  input.SetAxis("Mouse X", 1.0f);
  input.SetAxis("Mouse Y", -1.0f);
  input.SetAxis("Mouse ScrollWheel", 1.0f);
  world.Step();
  EXPECT_FLOAT_EQ(orbit.x, 0.0f);
  EXPECT_FLOAT_EQ(orbit.y, 20.0f);  // the lower pitch limit
  EXPECT_FLOAT_EQ(orbit.Distance, 10.0f);

  input.SetMouseButton(0, true);
  world.Step();
  // The 10 is the distance before this frame's zoom, which gives a turn of 24 degrees. Using the
  // new distance of 5 would give 12.
  EXPECT_FLOAT_EQ(orbit.x, 1.0f * 120.0f * 10.0f * 0.02f);
  EXPECT_FLOAT_EQ(orbit.y, 20.0f + 120.0f * 0.02f);
  EXPECT_FLOAT_EQ(orbit.Distance, 5.0f);
  const Transform& t = cam_object.GetTransform();
  EXPECT_NEAR(Distance(t.Position(), target.GetTransform().Position()), 5.0f, 1e-4f);
  EXPECT_NEAR(Angle(t.Forward(), target.GetTransform().Position() - t.Position()), 0.0f, 0.05f);

  // This would add 240 degrees to a pitch of 22.4, so the view stops at the upper limit of 80.
  input.SetAxis("Mouse Y", -100.0f);
  world.Step();
  EXPECT_FLOAT_EQ(orbit.y, 80.0f);
}

}  // namespace
}  // namespace mc
