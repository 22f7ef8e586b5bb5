// FreeMovementAbility: root-motion speed, sprint from a released stick, facing on a slope, the switch.
#include "character/FreeMovementAbility.h"

#include <gtest/gtest.h>

#include "tests/character/LocomotionRig.h"

namespace mc::test {
namespace {

struct WalkCase {
  const char* name;
  float multiplier;
  bool tornado;
  float tornado_movement;
  float expected_speed;
};

class LocomotionFreeMovementWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(LocomotionFreeMovementWalk, SpeedIsClipSpeedTimesTheMultiplierInUse) {
  const WalkCase& w = GetParam();
  LocomotionRig rig;
  rig.Ground();
  rig.Robot();
  rig.free->freeMoveMultiplier = w.multiplier;
  rig.free->tornadoMovement = w.tornado_movement;
  rig.controller->isTornadoActive = w.tornado;
  rig.Stick(0.0f, 1.0f);
  rig.StepSeconds(1.5);  // the damped "moveAmount" settles on 1: the walk clip alone

  const Vec3 start = rig.Feet();
  rig.StepSeconds(1.0);
  const Vec3 moved = rig.Feet() - start;
  // The body's speed is the clip's exactly; the distance also carries the contact solver's small corrections.
  EXPECT_NEAR(rig.Velocity().z, w.expected_speed, 0.01f * w.expected_speed);
  EXPECT_NEAR(moved.z, w.expected_speed, 0.06f);
  EXPECT_NEAR(moved.x, 0.0f, 0.01f);
  EXPECT_NEAR(moved.y, 0.0f, 0.01f);
  EXPECT_TRUE(rig.controller->isGrounded);
}

INSTANTIATE_TEST_SUITE_P(Locomotion, LocomotionFreeMovementWalk,
                         ::testing::Values(WalkCase{"Default", 1.0f, false, 1.0f, LocomotionRig::kWalkSpeed},
                                           WalkCase{"Scaled", 1.5f, false, 1.0f, 1.5f * LocomotionRig::kWalkSpeed},
                                           WalkCase{"Tornado", 1.5f, true, 0.5f, 0.5f * LocomotionRig::kWalkSpeed}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocomotionFreeMovement, SprintWithTheStickReleasedRunsAlongTheCameraForward) {
  LocomotionRig rig;
  rig.Ground();
  rig.Robot();
  rig.CameraYaw(90.0f);  // the camera looks along +X; the robot starts facing +Z
  rig.Hold("Sprint", true);
  rig.StepSeconds(1.5);

  EXPECT_FLOAT_EQ(rig.free->moveAmount, 2.5f);
  EXPECT_NEAR(rig.animator->GetFloat("moveAmount"), 2.5f, 0.01f);
  EXPECT_GT(Dot(rig.Facing(), axis::Right), 0.999f);

  const Vec3 start = rig.Feet();
  rig.StepSeconds(1.0);
  const Vec3 moved = rig.Feet() - start;
  EXPECT_NEAR(moved.x, LocomotionRig::kSprintSpeed, 0.03f * LocomotionRig::kSprintSpeed);
  EXPECT_NEAR(moved.z, 0.0f, 0.05f);
}

TEST(LocomotionFreeMovement, OnASlopeTheHeadingFollowsTheStickOnTheSlopeAndTheRobotStaysUpright) {
  LocomotionRig rig;
  // A 30 degree slope through the origin, rising towards +Z.
  const Quat tilt = Euler(-30.0f, 0.0f, 0.0f);
  const Vec3 normal = tilt * axis::Up;
  GameObject& slope = rig.Box("Slope", -normal * 0.5f, {40.0f, 1.0f, 40.0f});
  slope.GetTransform().SetRotation(tilt);
  rig.Robot({0.0f, 0.05f, 0.0f});
  rig.free->freeMoveMultiplier = 0.0f;  // turn on the spot
  rig.Stick(1.0f, 1.0f);
  rig.StepSeconds(2.0);

  ASSERT_TRUE(rig.controller->isGrounded);
  EXPECT_NEAR(Dot(rig.controller->groundNormal, normal), 1.0f, 1e-3f);
  // The diagonal stick (45 degrees) projected on the slope and flattened again.
  Vec3 expected = ProjectOnPlane(Normalized(Vec3(1.0f, 0.0f, 1.0f)), normal);
  expected.y = 0.0f;
  EXPECT_NEAR(LocomotionRig::Yaw(rig.Facing()), LocomotionRig::Yaw(expected), 0.5f);
  EXPECT_GT(LocomotionRig::Yaw(expected), 50.0f);  // the slope really bends the heading away from 45
  EXPECT_GT(Dot(rig.robot->GetTransform().Up(), axis::Up), 0.9999f);
}

TEST(LocomotionFreeMovement, SwitchedOffTheRobotNeitherTurnsNorWalksButStillJumps) {
  LocomotionRig rig;
  rig.Ground();
  rig.Robot();
  rig.free->isAbilityActive = false;
  rig.Stick(1.0f, 0.0f);
  rig.StepSeconds(1.0);

  EXPECT_GT(Dot(rig.Facing(), axis::Forward), 0.9999f);
  EXPECT_LT(LocomotionRig::Flat(rig.Feet()), 0.01f);
  EXPECT_FLOAT_EQ(rig.animator->GetFloat("moveAmount"), 0.0f);

  rig.Tap("Jump");
  rig.Step(10);
  EXPECT_GT(rig.Feet().y, 0.3f);
}

}  // namespace
}  // namespace mc::test
