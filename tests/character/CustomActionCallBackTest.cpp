// The custom-action state callbacks: set on entry, let go after 90 % or on exit, and the cancel that waits
// for the laser.
#include "character/CustomActionCallBack.h"

#include <gtest/gtest.h>

#include "character/RobotController.h"
#include "tests/platform/anim/AnimTestSupport.h"

namespace mc {
namespace {

// Frames of 1/8 s: a 1 s action state reads 0.125, 0.25 ... in its updates.
class RobotControllerCustomActionTest : public ::testing::Test {
 protected:
  // Attack carries the callback that sets and releases the flag, and Locomotion carries the
  // cancelling one. Attack's only way out is the trigger, with a blend of zero length, so a test
  // decides when the state ends and the exit completes within one step.
  RobotControllerCustomActionTest() {
    auto c = AnimatorController::Create("Robot");
    c->AddTrigger("leave");
    auto& base = c->AddLayer("Base");
    base.AddState("Idle");
    base.AddState("Attack", test::Clip("attack", 1.0f, false))
        .AddBehaviour<CustomActionCallBack>()
        .AddTransition("Idle")
        .If("leave")
        .WithFixedDuration(0.0f);
    base.AddState("Locomotion").AddBehaviour<CancelCustomAction>();
    GameObject& robot = world.Create("Robot");
    controller = &robot.AddComponent<RobotController>();
    animator = &robot.AddComponent<Animator>(c);
    world.Step();
  }

  float AttackTime() const { return animator->GetCurrentStateInfo(0).normalized_time; }

  test::AnimWorld world;
  RobotController* controller = nullptr;
  Animator* animator = nullptr;
};

TEST_F(RobotControllerCustomActionTest, AnActionLeftBeforeNinetyPercentStillLetsGoOnExit) {
  animator->Play("Attack");
  // Four frames reach at most 0.5, well short of 0.9, so the release tested below can only come
  // from leaving the state.
  world.Step(4);
  ASSERT_EQ(test::CurrentName(*animator), "Attack");
  ASSERT_LT(AttackTime(), 0.9f);
  EXPECT_TRUE(controller->customAction);

  animator->SetTrigger("leave");
  world.Step();
  ASSERT_EQ(test::CurrentName(*animator), "Idle");  // Idle has no callback of its own
  EXPECT_FALSE(controller->customAction);
}

TEST_F(RobotControllerCustomActionTest, AnActionLetsGoOnceItsStatePassesNinetyPercent) {
  animator->Play("Attack");
  world.Step();
  // The loop looks one frame ahead and stops at 0.875, since another 0.125 would pass 0.9. The
  // flag must hold through every step up to there, and the single step after the loop reaches 1.0.
  while (AttackTime() + 0.125f <= 0.9f) {
    world.Step();
    ASSERT_TRUE(controller->customAction) << "at " << AttackTime();
  }
  world.Step();
  // The trigger was never set, so the animator is still in Attack. The flag was therefore released
  // by the running state and not by its exit.
  ASSERT_EQ(test::CurrentName(*animator), "Attack");
  EXPECT_GT(AttackTime(), 0.9f);
  EXPECT_FALSE(controller->customAction);
}

TEST_F(RobotControllerCustomActionTest, ALocomotionStateEndsAnActionUnlessTheLaserIsOn) {
  // Set by hand, because no Attack state runs in this test. That leaves Locomotion's callback as
  // the one thing here that could clear it.
  controller->customAction = true;
  controller->lazerEyeActive = true;
  animator->Play("Locomotion");
  world.Step();
  EXPECT_TRUE(controller->customAction);

  controller->lazerEyeActive = false;
  // Passing through Idle makes Locomotion start afresh with the laser off. Idle has no callback,
  // so the flag is still set when Locomotion is entered again.
  animator->Play("Idle");
  world.Step();
  animator->Play("Locomotion");
  world.Step();
  EXPECT_FALSE(controller->customAction);
}

}  // namespace
}  // namespace mc
