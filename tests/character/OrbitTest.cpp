// Orbit: the offset from the player turns with "Mouse X" and the camera looks at the player.
#include "character/Orbit.h"

#include <gtest/gtest.h>

#include "platform/runtime/Engine.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Steps the camera once without mouse input to fix its starting offset, then once with it to see
// the offset turn while the view stays on the player.
TEST(CameraOrbitTest, TurnsItsOffsetAboutTheVerticalAndLooksAtThePlayer) {
  test::HeadlessWorld world;
  GameObject& player = world.Create("Player");
  player.GetTransform().SetPosition(Vec3(2.0f, 0.0f, 3.0f));
  GameObject& o = world.Create("OrbitCam");
  auto& orbit = o.AddComponent<Orbit>();
  orbit.player = Ref<Transform>(&player.GetTransform(), player.Life());
  world.Step();
  EXPECT_NEAR(Distance(orbit.offset, Vec3(2.0f, 0.0f, 3.5f)), 0.0f, 1e-5f);
  // The position is the player's plus the offset: (2, 0, 3) + (2, 0, 3.5) = (4, 0, 6.5).
  EXPECT_NEAR(Distance(o.GetTransform().Position(), Vec3(4.0f, 0.0f, 6.5f)), 0.0f, 1e-5f);

  world.engine.Input().SetAxis("Mouse X", 10.0f);
  world.Step();
  // An axis value of 10 turns the offset by 27 degrees in one frame, or 2.7 per unit.
  EXPECT_NEAR(SignedAngle(Vec3(2.0f, 0.0f, 3.5f), orbit.offset, axis::Up), 27.0f, 1e-3f);
  const Transform& t = o.GetTransform();
  EXPECT_NEAR(Angle(t.Forward(), player.GetTransform().Position() - t.Position()), 0.0f, 0.05f);
}

}  // namespace
}  // namespace mc
