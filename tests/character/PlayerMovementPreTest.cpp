// PlayerMovementPre: the stick moves a body or a bare transform by stick x frame time x MoveSpeed.
#include "character/PlayerMovementPre.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/HeadlessWorld.h"

namespace mc::test {
namespace {

// Runs one movement check twice, on a mover with a sphere and rigid body and on a plain transform,
// and expects the same travel from both. The parameter says whether the body is added.
class LocomotionPlayerMovementPre : public ::testing::TestWithParam<bool> {};

TEST_P(LocomotionPlayerMovementPre, MovesByStickTimesSpeedPerSecond) {
  const bool with_body = GetParam();
  HeadlessWorld world(1.0f / 60.0f);  // frames without a physics step come up now and then
  world.engine.AddSystem<PhysicsWorld>(world.engine);
  GameObject& ground = world.Create("Ground");
  ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
  ground.AddComponent<BoxCollider>(Vec3(100.0f, 1.0f, 100.0f));
  GameObject& mover = world.Create("Mover");
  // The ground's top is at y = 0, so a sphere of radius 0.5 starts out just resting on it and
  // there is no drop to disturb the height check.
  mover.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
  if (with_body) {
    mover.AddComponent<SphereCollider>(0.5f);
    mover.AddComponent<RigidBody>().SetConstraints(BodyConstraints::FreezeRotation);
  }
  mover.AddComponent<PlayerMovementPre>().MoveSpeed = 4.0f;
  // A few frames let the body settle before the start position is taken.
  world.Step(3);
  const Vec3 start = mover.GetTransform().Position();

  world.engine.Input().SetAxis("Horizontal", 1.0f);
  world.engine.Input().SetAxis("Vertical", -0.5f);
  world.StepSeconds(1.0);
  const Vec3 moved = mover.GetTransform().Position() - start;
  // One second at stick 1 and speed 4 covers 4 m, and stick -0.5 covers 2 m backwards.
  EXPECT_NEAR(moved.x, 4.0f, 0.1f);
  EXPECT_NEAR(moved.z, -2.0f, 0.05f);
  EXPECT_NEAR(moved.y, 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Locomotion, LocomotionPlayerMovementPre, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Body") : std::string("Transform"); });

}  // namespace
}  // namespace mc::test
