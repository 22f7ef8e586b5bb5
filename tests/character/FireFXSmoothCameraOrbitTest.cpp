// FireFXSmoothCameraOrbit: its own target when none is given, bounded zoom and idle auto-rotation.
#include "character/FireFXSmoothCameraOrbit.h"

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Checks that the viewer creates a target for itself when it has none, and that wheel zoom and
// idle rotation respect their limits. Input is set on the engine's registry and stays in force
// over the following steps, so a single wheel value keeps zooming until it is reset.
TEST(CameraFireFXOrbitTest, MakesACamTargetInFrontWhenNoneIsGiven) {
  test::HeadlessWorld world;
  GameObject& o = world.Create("Viewer");
  o.GetTransform().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
  auto& orbit = o.AddComponent<FireFXSmoothCameraOrbit>();
  world.Step();
  GameObject* made = world.engine.FindObject("Cam Target");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(orbit.target.Get(), &made->GetTransform());
  // The viewer has no rotation and looks along +Z, so a target 5 m ahead of (1, 2, 3) is at z = 8.
  EXPECT_NEAR(Distance(made->GetTransform().Position(), Vec3(1.0f, 2.0f, 8.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(Distance(o.GetTransform().Position(), made->GetTransform().Position()), 5.0f, 1e-3f);
}

TEST(CameraFireFXOrbitTest, WheelZoomStaysWithinBoundsAndIdleTurnsTheView) {
  test::HeadlessWorld world;
  GameObject& o = world.Create("Viewer");
  auto& orbit = o.AddComponent<FireFXSmoothCameraOrbit>();
  InputRegistry& input = world.engine.Input();

  input.SetAxis("Mouse ScrollWheel", 100.0f);
  world.Step(120);
  // desiredDistance lands exactly on the limit, while currentDistance eases towards it and needs
  // the tolerance.
  EXPECT_FLOAT_EQ(orbit.desiredDistance, orbit.minDistance);
  EXPECT_NEAR(orbit.currentDistance, orbit.minDistance, 1e-3f);
  input.SetAxis("Mouse ScrollWheel", -100.0f);
  world.Step(240);
  EXPECT_FLOAT_EQ(orbit.desiredDistance, orbit.maxDistance);
  input.SetAxis("Mouse ScrollWheel", 0.0f);

  // Idle for over autoRotate seconds: the view turns by itself; holding the button stops it.
  const float before = orbit.xDeg;
  // No horizontal mouse movement was ever set, so a positive angle can only come from the
  // automatic rotation.
  EXPECT_GT(before, 0.0f);
  input.SetMouseButton(0, true);
  world.Step(60);
  EXPECT_FLOAT_EQ(orbit.xDeg, before);
  EXPECT_FLOAT_EQ(orbit.idleTimer, 0.0f);
}

}  // namespace
}  // namespace mc
