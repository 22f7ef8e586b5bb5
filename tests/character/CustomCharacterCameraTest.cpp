// CustomCharacterCamera: orbit from the camera axes, alignment behind the movement, obstacles.
#include "character/CustomCharacterCamera.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Runs the orbit camera in a headless world at 60 frames a second, with one object to follow and
// one carrying the camera. A test builds an OrbitRig, sets input axes or moves the focus, steps
// the world and then reads the camera's position or its orbitAngles. An axis keeps its value
// across steps until it is set again. The raw pointers refer to objects created in the rig's
// world, so they are good only as long as the rig lives.
struct OrbitRig {
  OrbitRig() {
    world.engine.AddSystem<PhysicsWorld>(world.engine);
    GameObject& focus_object = world.Create("Focus");
    focus = &focus_object.GetTransform();
    GameObject& cam_object = world.Create("Camera");
    cam_object.AddComponent<Camera>();
    cam = &cam_object.AddComponent<CustomCharacterCamera>();
    cam->Focus = Ref<Transform>(focus, focus_object.Life());
  }
  Vec3 CameraPosition() const { return cam->GetTransform().Position(); }
  test::HeadlessWorld world{1.0f / 60.0f};
  Transform* focus = nullptr;
  CustomCharacterCamera* cam = nullptr;
};

TEST(CameraCustomCharacterTest, StartsLookingDownAt45DegreesFromDistance) {
  OrbitRig rig;
  // The focus stays at the origin, so the camera's distance from zero is the orbit distance. A 45
  // degree pitch splits 5 m into about 3.54 m up and 3.54 m back.
  rig.world.Step();
  EXPECT_NEAR(Distance(rig.CameraPosition(), Vec3(0.0f)), 5.0f, 1e-3f);
  EXPECT_NEAR(rig.CameraPosition().y, 5.0f * std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(rig.CameraPosition().z, -5.0f * std::sqrt(0.5f), 1e-3f);
}

TEST(CameraCustomCharacterTest, CameraAxesOrbitAt90DegreesPerSecondWithPitchHeldTo60) {
  OrbitRig rig;
  rig.world.Step();
  rig.world.engine.Input().SetAxis("Horizontal Camera", 1.0f);
  // 30 frames are half a second, and 90 degrees per second for that long gives 45.
  rig.world.Step(30);
  EXPECT_NEAR(rig.cam->orbitAngles.y, 45.0f, 0.01f);
  rig.world.engine.Input().SetAxis("Horizontal Camera", 0.0f);
  rig.world.engine.Input().SetAxis("Vertical Camera", 1.0f);
  // A full second would add 90 degrees to the starting pitch of 45, so the result of 60 is the
  // upper limit and not the end of the travel. The two seconds downwards overshoot -30 in the same
  // way.
  rig.world.Step(60);
  EXPECT_FLOAT_EQ(rig.cam->orbitAngles.x, 60.0f);
  rig.world.engine.Input().SetAxis("Vertical Camera", -1.0f);
  rig.world.Step(120);
  EXPECT_FLOAT_EQ(rig.cam->orbitAngles.x, -30.0f);
}

TEST(CameraCustomCharacterTest, AlignsBehindTheMovementOnlyAfterFiveQuietSeconds) {
  OrbitRig rig;
  rig.world.Step();
  auto move_along_x = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      rig.focus->SetPosition(rig.focus->Position() + Vec3(0.2f, 0.0f, 0.0f));
      rig.world.Step();
    }
  };
  move_along_x(60);
  EXPECT_FLOAT_EQ(rig.cam->orbitAngles.y, 0.0f);

  // The second of movement above already counts as quiet, because no camera axis was touched. With
  // these 4.5 s the total passes five before the focus moves again.
  rig.world.StepSeconds(4.5);
  move_along_x(60);
  EXPECT_GT(rig.cam->orbitAngles.y, 20.0f);  // turning toward a heading of 90
  EXPECT_LE(rig.cam->orbitAngles.y, 90.0f);
}

TEST(CameraCustomCharacterTest, ObstacleBetweenFocusAndCameraPullsTheCameraIn) {
  OrbitRig rig;
  rig.cam->orbitAngles = Vec2(0.0f, 0.0f);
  rig.world.Step();
  EXPECT_NEAR(rig.CameraPosition().z, -5.0f, 1e-3f);

  GameObject& wall = rig.world.Create("Wall");
  // The wall is 0.5 m thick, so its near face is at z = -2.0, and the camera has to stop a little
  // in front of that.
  wall.GetTransform().SetPosition(Vec3(0.0f, 0.0f, -2.25f));
  wall.AddComponent<BoxCollider>(Vec3(10.0f, 10.0f, 0.5f));
  rig.world.Step();
  EXPECT_GT(rig.CameraPosition().z, -2.0f);
  EXPECT_LT(rig.CameraPosition().z, -1.8f);
}

}  // namespace
}  // namespace mc
