// The robot's figure and animation controller on their own: the rig, the states the parameters lead to, the
// root-motion speeds of the blends and the poses of the air and death states.
#include "content/robot/RobotAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "content/robot/RobotFigure.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Scene.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

namespace ra = robot_anim;

// A figure with the robot's controller and nothing else: the animator applies root motion itself here.
class RobotContentAnimatorTest : public ::testing::Test {
 protected:
  // The animation system is installed before the scene loads, and the load runs the builder that
  // sets the animator pointer. One step later the robot is marked as grounded, so each test starts
  // from standing and must clear that flag itself to reach the air states.
  void SetUp() override {
    AnimationSystem::Install(world.engine);
    world.engine.RegisterScene(0, "Figure", [this](Scene& scene) {
      GameObject& root = scene.CreateObject("Robot");
      // The figure is built first, so its bones are already under the root when the animator is
      // added.
      BuildRobotFigure(scene, root);
      animator = &root.AddComponent<Animator>(BuildRobotAnimatorController());
    });
    world.engine.LoadScene(0);
    world.Step();
    animator->SetBool("isGrounded", true);
  }

  std::string State() const { return std::string(animator->GetCurrentStateInfo(0).name); }
  Transform& Bone(HumanBone bone) { return *animator->GetBoneTransform(bone); }
  // Positions are taken in the animator's own frame. Root motion carries the whole robot through
  // the world, and measuring from the root leaves only the pose.
  Vec3 Local(HumanBone bone) { return animator->GetTransform().InverseTransformPoint(Bone(bone).Position()); }

  test::HeadlessWorld world;
  // The scene owns the animator; the pointer is valid once SetUp has run.
  Animator* animator = nullptr;
};

TEST_F(RobotContentAnimatorTest, TheFigureIsAboutFourAndAHalfMetresTallWithEveryBoneFoundByItsRole) {
  // Count closes the enum and is not a bone, so the loop stops before it.
  for (int i = 0; i < static_cast<int>(HumanBone::Count); ++i) {
    const HumanBone bone = static_cast<HumanBone>(i);
    EXPECT_NE(animator->GetBoneTransform(bone), nullptr) << DefaultBoneName(bone);
  }
  // The starting values lie far outside any figure, so the first renderer replaces both of them.
  float low = 1e9f, high = -1e9f;
  for (MeshRenderer* r : animator->Owner().GetComponentsInChildren<MeshRenderer>()) {
    low = std::min(low, r->WorldBounds().Min().y);
    high = std::max(high, r->WorldBounds().Max().y);
  }
  EXPECT_NEAR(low, 0.0f, 0.03f) << "the soles stand on the root";
  EXPECT_NEAR(high, RobotProportions::kHeight, 0.15f);
}

// drive sets the parameters and may also step the world, for cases that must pass through one
// state to reach another.
struct StateCase {
  const char* name;
  std::function<void(Animator&, test::HeadlessWorld&)> drive;
  const char* state;
};

class RobotContentAnimatorStateTest : public RobotContentAnimatorTest,
                                      public ::testing::WithParamInterface<StateCase> {};

// One more second runs after drive, so the expected state is where the robot has settled, not one
// it passes through.
TEST_P(RobotContentAnimatorStateTest, ParametersLeadToTheirState) {
  GetParam().drive(*animator, world);
  world.StepSeconds(1.0);
  EXPECT_EQ(State(), GetParam().state);
}

// The sign of jump gives the direction: 5 leads to the jump state and -4 to the fall, while a
// slight -0.5 leaves the robot standing in idle.
void Airborne(Animator& a, float jump) {
  a.SetBool("isGrounded", false);
  a.SetFloat("jump", jump);
}

INSTANTIATE_TEST_SUITE_P(
    RobotContent, RobotContentAnimatorStateTest,
    ::testing::Values(
        StateCase{"StandingStill", [](Animator&, test::HeadlessWorld&) {}, ra::kIdle},
        StateCase{"StickPushed", [](Animator& a, test::HeadlessWorld&) { a.SetFloat("moveAmount", 1.0f); },
                  ra::kLocomotion},
        StateCase{"Aiming", [](Animator& a, test::HeadlessWorld&) { a.SetBool("isStrafing", true); }, ra::kStrafe},
        StateCase{"TakingOff", [](Animator& a, test::HeadlessWorld&) { Airborne(a, 5.0f); }, ra::kJump},
        StateCase{"PastTheTopOfAJump",
                  [](Animator& a, test::HeadlessWorld& w) {
                    // The rise is played for 0.3 seconds before the sign turns, so the fall is
                    // entered from the jump and not from standing.
                    Airborne(a, 5.0f);
                    w.StepSeconds(0.3);
                    a.SetFloat("jump", -1.0f);
                  },
                  ra::kFall},
        StateCase{"SteppingOffALedge", [](Animator& a, test::HeadlessWorld&) { Airborne(a, -4.0f); }, ra::kFall},
        StateCase{"GroundMissedForAMoment", [](Animator& a, test::HeadlessWorld&) { Airborne(a, -0.5f); }, ra::kIdle},
        StateCase{"Gliding",
                  [](Animator& a, test::HeadlessWorld&) {
                    Airborne(a, -12.0f);
                    a.SetBool("isGliding", true);
                  },
                  ra::kGlide},
        StateCase{"TouchingDown",
                  [](Animator& a, test::HeadlessWorld& w) {
                    // Half a second in the air brings the robot into the fall first. With the 0.1
                    // seconds here and the second in the test body, 1.1 seconds pass after
                    // touchdown, well beyond the landing.
                    Airborne(a, -6.0f);
                    w.StepSeconds(0.5);
                    a.SetBool("isGrounded", true);
                    a.SetFloat("jump", 0.0f);
                    w.StepSeconds(0.1);
                  },
                  ra::kIdle},  // Land plays half a second, then back to standing
        StateCase{"Dying",
                  [](Animator& a, test::HeadlessWorld&) {
                    // The flag and the trigger are set together, as death is entered by the
                    // trigger and the flag stays up while it lasts.
                    a.SetBool("isDead", true);
                    a.SetTrigger("death");
                  },
                  ra::kDeath},
        StateCase{"Revived",
                  [](Animator& a, test::HeadlessWorld& w) {
                    a.SetBool("isDead", true);
                    a.SetTrigger("death");
                    w.StepSeconds(2.0);
                    // Clearing the flag alone must bring the robot back; no other trigger is set.
                    a.SetBool("isDead", false);
                  },
                  ra::kIdle}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST_F(RobotContentAnimatorTest, LandingPlaysTheLandStateOnTheWay) {
  Airborne(*animator, -6.0f);
  world.StepSeconds(0.5);
  ASSERT_EQ(State(), ra::kFall);
  animator->SetBool("isGrounded", true);
  // At 0.2 seconds after touchdown the robot is still inside the half-second landing, which the
  // settled TouchingDown case above can no longer see.
  world.StepSeconds(0.2);
  EXPECT_EQ(State(), ra::kLand);
}

// Fields that a case does not use stay at zero. Only x and z of the velocity are compared.
struct SpeedCase {
  const char* name;
  float move_amount, forward, strafe;
  bool strafing;
  Vec3 velocity;  // local, m/s
};

class RobotContentAnimatorSpeedTest : public RobotContentAnimatorTest,
                                      public ::testing::WithParamInterface<SpeedCase> {};

// The second of stepping lets the change of state and the blend finish before the speed is read.
TEST_P(RobotContentAnimatorSpeedTest, RootMotionFollowsTheBlend) {
  const SpeedCase& c = GetParam();
  animator->SetFloat("moveAmount", c.move_amount);
  animator->SetFloat("forward", c.forward);
  animator->SetFloat("strafe", c.strafe);
  animator->SetBool("isStrafing", c.strafing);
  world.StepSeconds(1.0);
  const Vec3 v = animator->Velocity();
  EXPECT_NEAR(v.x, c.velocity.x, 0.02f);
  EXPECT_NEAR(v.z, c.velocity.z, 0.02f);
}

// Mixed gaits do not simply average their speeds. With made-up numbers, a walk of 2 m/s over a 1 s
// cycle and a run of 6 m/s over 0.5 s cover 2 m and 3 m; halfway between, that is 5 m in 1.5 s,
// about 3.3 m/s and not 4. The equal weights cancel out of the formula.
INSTANTIATE_TEST_SUITE_P(
    RobotContent, RobotContentAnimatorSpeedTest,
    ::testing::Values(SpeedCase{"Idle", 0.0f, 0.0f, 0.0f, false, Vec3(0.0f)},
                      SpeedCase{"Walk", ra::kWalkThreshold, 0.0f, 0.0f, false, {0.0f, 0.0f, ra::kWalkSpeed}},
                      SpeedCase{"Run", ra::kRunThreshold, 0.0f, 0.0f, false, {0.0f, 0.0f, ra::kRunSpeed}},
                      SpeedCase{"Sprint", ra::kSprintThreshold, 0.0f, 0.0f, false, {0.0f, 0.0f, ra::kSprintSpeed}},
                      SpeedCase{"HalfAStick", 0.5f, 0.0f, 0.0f, false, {0.0f, 0.0f, 0.5f * ra::kWalkSpeed}},
                      // Blended clips share normalised time: each covers its own stride per cycle, and the
                      // cycle lasts the weighted mean of their lengths.
                      SpeedCase{"HalfWayToRunning", 1.25f, 0.0f, 0.0f, false,
                                {0.0f, 0.0f,
                                 (ra::kWalkSpeed * ra::kWalkCycle + ra::kRunSpeed * ra::kRunCycle) /
                                     (ra::kWalkCycle + ra::kRunCycle)}},
                      SpeedCase{"StrafeForward", 0.0f, 1.0f, 0.0f, true, {0.0f, 0.0f, ra::kStrafeForwardSpeed}},
                      SpeedCase{"StrafeBack", 0.0f, -1.0f, 0.0f, true, {0.0f, 0.0f, -ra::kStrafeBackSpeed}},
                      SpeedCase{"StrafeRight", 0.0f, 0.0f, 1.0f, true, {ra::kStrafeSideSpeed, 0.0f, 0.0f}},
                      SpeedCase{"StrafeLeft", 0.0f, 0.0f, -1.0f, true, {-ra::kStrafeSideSpeed, 0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<SpeedCase>& info) { return std::string(info.param.name); });

// Over one walk cycle the feet take turns in front, each by a good part of a stride, and each arm swings
// against the leg of its side.
TEST_F(RobotContentAnimatorTest, WalkingSwingsEachArmAgainstItsLeg) {
  animator->SetFloat("moveAmount", ra::kWalkThreshold);
  // The robot must be fully in its walk before measuring, or the change from idle would shorten
  // the first stride.
  world.StepSeconds(1.0);
  ASSERT_EQ(State(), ra::kLocomotion);
  float feet_lead = 0.0f, feet_trail = 0.0f, together = 0.0f;
  // The loop covers one whole cycle, so both extremes are met whatever phase the walk is in when
  // it starts.
  for (double t = 0.0; t < ra::kWalkCycle; t += world.dt) {
    world.Step();
    const float feet = Local(HumanBone::LeftFoot).z - Local(HumanBone::RightFoot).z;
    const float hands = Local(HumanBone::LeftHand).z - Local(HumanBone::RightHand).z;
    feet_lead = std::max(feet_lead, feet);
    feet_trail = std::min(feet_trail, feet);
    // The product is negative when the left foot leads while the left hand trails: feet 0.9 and
    // hands -0.4 add -0.36. Arms moving along with their legs would make the sum positive.
    together += feet * hands;
  }
  EXPECT_GT(feet_lead, 0.8f);
  // Both extremes are checked, because a limp with one foot always in front would pass the first
  // test alone.
  EXPECT_LT(feet_trail, -0.8f);
  EXPECT_LT(together, 0.0f);
}

TEST_F(RobotContentAnimatorTest, AirAndDeathPosesChangeTheSilhouette) {
  // The standing pose is recorded first, since the later checks are relative to it and not to
  // fixed heights.
  world.StepSeconds(0.5);
  const float hands_apart = Distance(Local(HumanBone::LeftHand), Local(HumanBone::RightHand));
  const float head = Local(HumanBone::Head).y;
  const float foot = Local(HumanBone::LeftFoot).y;

  Airborne(*animator, 5.0f);
  world.StepSeconds(0.5);
  // The height is local to the root, so the gain comes from the bent leg and not from the robot
  // rising.
  EXPECT_GT(Local(HumanBone::LeftFoot).y, foot + 0.5f) << "the jump tucks the knees up";

  // The glide is entered straight from the jump, with isGrounded still false from Airborne.
  animator->SetFloat("jump", -12.0f);
  animator->SetBool("isGliding", true);
  world.StepSeconds(1.0);
  ASSERT_EQ(State(), ra::kGlide);
  EXPECT_GT(Distance(Local(HumanBone::LeftHand), Local(HumanBone::RightHand)), 2.0f * hands_apart)
      << "the glide spreads the arms";

  // The air parameters are left as they were, so death has to take over from the glide. A head
  // that stood at 4 m would have to end below 2.4 m.
  animator->SetBool("isDead", true);
  animator->SetTrigger("death");
  world.StepSeconds(2.0);
  EXPECT_LT(Local(HumanBone::Head).y, 0.6f * head) << "death brings the robot down";
}

}  // namespace
}  // namespace mc
