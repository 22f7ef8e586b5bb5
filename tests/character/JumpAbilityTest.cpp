// JumpAbility: take-off height with the doubled airborne gravity, the jump event, and a low ceiling.
#include "character/JumpAbility.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "core/EventManager.h"
#include "tests/character/LocomotionRig.h"

namespace mc::test {
namespace {

TEST(LocomotionJump, RisesToJumpPowerSquaredOverFourGAndLandsAgain) {
  int jumps = 0;
  const EventHandle listener = KVL::EventManager::onJumpStarted.Add([&jumps] { ++jumps; });
  {
    LocomotionRig rig;
    rig.Ground();
    rig.Robot();
    rig.StepSeconds(0.2);
    ASSERT_TRUE(rig.controller->isGrounded);

    rig.Tap("Jump");
    float peak = 0.0f;
    bool left_ground = false;
    for (int i = 0; i < 100; ++i) {
      rig.Step();
      peak = std::max(peak, rig.Feet().y);
      left_ground = left_ground || !rig.controller->isGrounded;
    }
    // 6 m/s against 2 g: 36 / (2 x 2 x 9.81) = 0.92 m, less a little for the discrete steps.
    EXPECT_NEAR(peak, 36.0f / (4.0f * LocomotionRig::kGravity), 0.08f);
    EXPECT_TRUE(left_ground);
    EXPECT_TRUE(rig.controller->isGrounded);
    EXPECT_NEAR(rig.Feet().y, 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(rig.controller->groundCheckDistance, RobotController::kDefaultGroundCheckDistance);
    EXPECT_EQ(jumps, 1);
  }
  KVL::EventManager::onJumpStarted.Remove(listener);
}

TEST(LocomotionJump, NoJumpInTheAirOrDuringACustomAction) {
  LocomotionRig rig;
  rig.Ground();
  rig.Robot();
  rig.StepSeconds(0.2);
  rig.controller->customAction = true;
  rig.Tap("Jump");
  rig.Step(10);
  EXPECT_LT(rig.Feet().y, 0.01f);

  rig.controller->customAction = false;
  rig.Tap("Jump");
  rig.Step(5);
  const float rising = rig.Velocity().y;
  rig.Tap("Jump");  // a second press while rising does nothing
  rig.Step(2);
  EXPECT_LT(rig.Velocity().y, rising);
}

TEST(LocomotionJump, ALowCeilingStopsTheRiseAndTheRobotFallsBack) {
  LocomotionRig rig;
  rig.Ground();
  rig.Box("Ceiling", {0.0f, 2.9f, 0.0f}, {10.0f, 1.0f, 10.0f}, "Buildings");  // 0.4 m above the head
  rig.Robot();
  rig.StepSeconds(0.2);

  rig.Tap("Jump");
  float peak = 0.0f, speed_at_contact = 0.0f;
  bool stopped = false, rose_again = false;
  for (int i = 0; i < 20; ++i) {
    const float before = rig.Velocity().y;
    rig.Step();
    peak = std::max(peak, rig.Feet().y);
    if (!stopped && before > 0.0f && rig.Velocity().y <= 0.0f) {
      stopped = true;
      speed_at_contact = before;
    } else if (stopped && rig.Velocity().y > 0.01f) {
      rose_again = true;
    }
  }
  EXPECT_NEAR(peak, 0.4f, 0.02f);
  // Cut off at once, well short of the top of a free jump.
  EXPECT_TRUE(stopped);
  EXPECT_GT(speed_at_contact, 3.0f);
  EXPECT_FALSE(rose_again);
  EXPECT_TRUE(rig.controller->isGrounded);  // back down within 0.4 s; a free jump takes 0.6 s
}

}  // namespace
}  // namespace mc::test
