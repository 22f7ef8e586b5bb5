// RobotCameraController: framing by robot state, steering and re-centring, the pitch limits, and the
// wall and ceiling tests that keep the camera clear of geometry.
#include "character/RobotCameraController.h"

#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "character/ClipPlanePoints.h"
#include "platform/physics/RaycastHit.h"
#include "tests/character/RobotCameraTestRig.h"

namespace mc {
namespace {

using test::RobotCameraRig;

// Drives the camera through RobotCameraRig: a test sets robot flags or input axes, steps the world
// in 0.02 s frames, and reads the camera's fields and its pivot. Flags and axes persist, so one
// setting acts on later frames too. The robot's state picks a framing that the distance eases
// towards, steering accumulates in mouseX and mouseY, idle time gathers in resetter until
// lockCamera turns on, and geometry met by the culling rays shortens the distance and can lower
// the pivot.
float Yaw(const Transform& t) { return t.EulerAngles().y; }

// ---- framing -------------------------------------------------------------------------------------------

struct FramingCase {
  std::string name;
  bool strafing = false, changingCloth = false, tornado = false, flying = false, aiming = false;
  float horizontal = 0.0f, vertical = 0.0f;
  // The cases are filled in by position, so the order here matters: distance first, then sideways
  // offset, then height.
  float z, x, y;  // expected defaultDistance, rightOffset, height
  // GoogleTest picks this up to print a case by its name when a test fails.
  friend void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.name; }
};

class RobotCameraFramingTest : public ::testing::TestWithParam<FramingCase> {};

TEST_P(RobotCameraFramingTest, PicksTheFramingOfTheRobotsState) {
  const FramingCase& c = GetParam();
  RobotCameraRig rig;
  rig.robot->isStrafing = c.strafing;
  rig.robot->isChangingCloth = c.changingCloth;
  rig.robot->isTornadoActive = c.tornado;
  rig.robot->isFlying = c.flying;
  rig.robot->isAiming = c.aiming;
  rig.Axis("Horizontal", c.horizontal);
  rig.Axis("Vertical", c.vertical);
  // One frame is enough because these three fields hold the chosen framing itself. The actual
  // distance follows more slowly.
  rig.Step();
  EXPECT_FLOAT_EQ(rig.cam->defaultDistance, c.z);
  EXPECT_FLOAT_EQ(rig.cam->rightOffset, c.x);
  EXPECT_FLOAT_EQ(rig.cam->height, c.y);
}

// The cases also fix which state wins. Tornado beats strafing, changing cloth cancels the strafing
// view, and in flight the stick and aiming together choose among four framings, with either stick
// axis counting as movement.
INSTANTIATE_TEST_SUITE_P(
    RobotCameraStates, RobotCameraFramingTest,
    ::testing::Values(FramingCase{"Normal", false, false, false, false, false, 0, 0, 6.0f, 0.0f, 1.4f},
                      FramingCase{"Strafing", true, false, false, false, false, 0, 0, 3.0f, 0.5f, 1.2f},
                      // The material change plays while strafing: the camera keeps the normal framing.
                      FramingCase{"StrafingWhileChangingCloth", true, true, false, false, false, 0, 0, 6.0f, 0.0f,
                                  1.4f},
                      FramingCase{"TornadoOverStrafing", true, false, true, false, false, 0, 0, 10.0f, 0.1f, 2.0f},
                      FramingCase{"FlyingIdle", false, false, false, true, false, 0, 0, 8.0f, 0.05f, 1.0f},
                      FramingCase{"FlyingMoving", false, false, false, true, false, 0, 1, 9.0f, 0.2f, 1.5f},
                      FramingCase{"FlyingAimingIdle", false, false, false, true, true, 0, 0, 4.0f, 0.3f, 1.1f},
                      FramingCase{"FlyingAimingSideways", false, false, false, true, true, 0.5f, 0, 5.0f, 0.35f,
                                  1.3f}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return info.param.name; });

TEST(RobotCameraFramingBehaviourTest, DistanceFollowsTheFramingAtTheAdaptRate) {
  RobotCameraRig rig;
  // Two seconds, long enough for the distance to settle. The normal framing has no sideways
  // offset, so the camera then sits exactly 6 m from the pivot.
  rig.Step(100);
  EXPECT_NEAR(rig.cam->distance, 6.0f, 1e-3f);
  EXPECT_NEAR(Distance(rig.CameraPosition(), rig.PivotBase() + Vec3(0, 1.4f, 0)), 6.0f, 1e-3f);

  rig.robot->isStrafing = true;
  // The distance goes from 6 to 5.46 in this frame.
  rig.Step();
  // One step of 0.02 s at adapt speed 9 covers 18 % of the way.
  EXPECT_NEAR(rig.cam->distance, 6.0f + (3.0f - 6.0f) * 0.18f, 1e-3f);
}

// ---- steering ------------------------------------------------------------------------------------------

TEST(RobotCameraSteeringTest, TornadoIgnoresSwipes) {
  RobotCameraRig rig;
  // Without smoothing the raw axis value acts in full in the same frame, which is what allows
  // exact comparisons below.
  rig.cam->turnSmooth = 0.0f;
  rig.robot->isTornadoActive = true;
  rig.Axis("Mouse X", 1.0f);
  rig.Axis("Mouse Y", 1.0f);
  rig.Step(10);
  EXPECT_FLOAT_EQ(rig.cam->mouseX, 0.0f);
  EXPECT_FLOAT_EQ(rig.cam->mouseY, 0.0f);
  // A swipe that is thrown away does not count as the player steering: the idle timer runs on.
  EXPECT_GT(rig.cam->resetter, 0.15f);

  rig.robot->isTornadoActive = false;
  // The swipe axes are still at 1, so the first frame after the tornado steers at once: 3 degrees
  // of yaw, and -3 of pitch because the vertical axis is inverted.
  rig.Step();
  EXPECT_FLOAT_EQ(rig.cam->mouseX, 3.0f);
  EXPECT_FLOAT_EQ(rig.cam->mouseY, -3.0f);
  EXPECT_FLOAT_EQ(rig.cam->resetter, 0.0f);
}

struct TurnCase {
  std::string name;
  bool flying;
  float swipeX, rightLeft;
  float yawPerStep;
  friend void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }
};

class RobotCameraFlightTurnTest : public ::testing::TestWithParam<TurnCase> {};

// Starts from yaw 0 and takes a single step, so mouseX is the turn made in that frame.
TEST_P(RobotCameraFlightTurnTest, RightLeftTurnsTheCameraOnlyInFlightWithoutASwipe) {
  const TurnCase& c = GetParam();
  RobotCameraRig rig;
  rig.cam->turnSmooth = 0.0f;
  rig.robot->isFlying = c.flying;
  rig.Axis("Mouse X", c.swipeX);
  rig.Axis("RightLeft", c.rightLeft);
  rig.Step();
  EXPECT_FLOAT_EQ(rig.cam->mouseX, c.yawPerStep);
}

// Without a swipe, RightLeft at 0.5 turns 22.5 degrees in a frame. With a swipe of 0.2 the result
// is 0.6, so the swipe replaces RightLeft and is not added to it.
INSTANTIATE_TEST_SUITE_P(RobotCameraCases, RobotCameraFlightTurnTest,
                         ::testing::Values(TurnCase{"FlyingNoSwipe", true, 0.0f, 0.5f, 0.5f * 15.0f * 3.0f},
                                           TurnCase{"FlyingWithSwipe", true, 0.2f, 0.5f, 0.2f * 3.0f},
                                           TurnCase{"Grounded", false, 0.0f, 0.5f, 0.0f}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

TEST(RobotCameraSteeringTest, SidewaysStickSteersFourTimesFasterOnlyOnTheGround) {
  RobotCameraRig rig;
  rig.cam->turnSmooth = 0.0f;
  rig.Axis("Horizontal", 0.5f);
  rig.Step();
  EXPECT_FLOAT_EQ(rig.cam->mouseX, 0.5f * 3.0f * 4.0f);

  rig.robot->isGrounded = false;
  rig.Step();
  // The stick is still held sideways, but off the ground it adds nothing, so the yaw stays at the
  // 6 degrees reached in the first frame.
  EXPECT_FLOAT_EQ(rig.cam->mouseX, 6.0f);
}

TEST(RobotCameraSteeringTest, SwipesAreSmoothedByTurnSmooth) {
  RobotCameraRig rig;
  rig.Axis("Mouse X", 1.0f);
  rig.Step();
  // The smoothed input lags the swipe, then settles on it.
  EXPECT_GT(rig.cam->mouseX, 0.0f);
  // An unsmoothed swipe of 1 would turn the camera 3 degrees in the first frame.
  EXPECT_LT(rig.cam->mouseX, 1.0f);
  rig.Step(60);
  EXPECT_NEAR(rig.cam->smoothX, 1.0f, 1e-3f);
}

TEST(RobotCameraSteeringTest, PitchStaysWithinMinus40To80) {
  RobotCameraRig rig;
  rig.Axis("Mouse Y", -5.0f);  // swipe down: look down from above
  // At 15 degrees a frame, 40 frames ask for far more than the limit allows, so the pitch has to
  // stop at 80 exactly.
  rig.Step(40);
  EXPECT_FLOAT_EQ(rig.cam->mouseY, 80.0f);
  EXPECT_NEAR(DeltaAngle(0.0f, rig.Pivot().EulerAngles().x), 80.0f, 0.05f);

  rig.Axis("Mouse Y", 5.0f);
  rig.Step(40);
  EXPECT_FLOAT_EQ(rig.cam->mouseY, -40.0f);
  // DeltaAngle from zero gives a signed angle, so a pivot pitch reported as 320 still compares as
  // -40.
  EXPECT_NEAR(DeltaAngle(0.0f, rig.Pivot().EulerAngles().x), -40.0f, 0.05f);
}

struct ClampCase {
  float angle, min, max, expected;
};

TEST(RobotCameraSteeringTest, ClampAngleWrapsIntoOneTurnThenClamps) {
  // Wrapping comes first: 420 becomes 60 and passes, whereas clamping first would have given 80.
  // An angle of exactly 360 is not wrapped to 0.
  const ClampCase cases[] = {
      {725.0f, -360.0f, 360.0f, 5.0f},   {-725.0f, -360.0f, 360.0f, -5.0f}, {100.0f, -40.0f, 80.0f, 80.0f},
      {-400.0f, -40.0f, 80.0f, -40.0f},  {420.0f, -40.0f, 80.0f, 60.0f},    {360.0f, -360.0f, 360.0f, 360.0f},
  };
  for (const ClampCase& c : cases)
    EXPECT_FLOAT_EQ(RobotCameraController::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

// Huge and non-finite angles: one step each, and the result is always inside the limits.
TEST(RobotCameraSteeringTest, ClampAngleIsImmediateForHugeAndNonFiniteAngles) {
  // Whole turns beyond the first stop at a full turn, so 720 gives 360 and not the 0 that a plain
  // remainder would. A non-finite angle counts as 0 and is then clamped, which is why a range of
  // 10 to 80 returns 10.
  const ClampCase cases[] = {
      {1e9f, -360.0f, 360.0f, std::fmod(1e9f, 360.0f)}, {-3e38f, -360.0f, 360.0f, std::fmod(-3e38f, 360.0f)},
      {720.0f, -360.0f, 360.0f, 360.0f},                {-720.0f, -360.0f, 360.0f, -360.0f},
      {INFINITY, -40.0f, 80.0f, 0.0f},                  {-INFINITY, 10.0f, 80.0f, 10.0f},
      {NAN, -40.0f, 80.0f, 0.0f},
  };
  for (const ClampCase& c : cases)
    EXPECT_FLOAT_EQ(RobotCameraController::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST(RobotCameraSteeringTest, AHugeOrNonFiniteStickValueFinishesTheFrameWithAFiniteView) {
  // 3e38 is finite, but tripling it for the steering speed exceeds the largest float, about
  // 3.4e38, and yields infinity. The value therefore tests overflow inside the camera as well as
  // bad input.
  for (float value : {1e9f, 3e38f, INFINITY, NAN}) {
    RobotCameraRig rig;
    rig.Axis("Mouse X", value);
    rig.Axis("Mouse Y", value);
    // Several frames, because a bad value kept in the smoothing state would show up again in the
    // next one.
    for (int i = 0; i < 3; ++i) rig.Step();
    EXPECT_TRUE(std::isfinite(rig.cam->mouseX)) << value;
    EXPECT_TRUE(std::isfinite(rig.cam->mouseY)) << value;
    EXPECT_TRUE(std::isfinite(Yaw(rig.cam->GetTransform()))) << value;
  }
}

// ---- re-centring ---------------------------------------------------------------------------------------

TEST(RobotCameraRecentreTest, SwingsBehindTheRobotAfterASecondIdleAndForwardStickStopsIt) {
  RobotCameraRig rig;
  rig.Step();
  // Turned only after the first frame has set up the view, so the camera still looks along yaw 0
  // with 90 degrees to make up.
  rig.Body().SetRotation(Euler(0.0f, 90.0f, 0.0f));

  rig.Step(45);  // 0.9 s idle
  EXPECT_FALSE(rig.cam->lockCamera);
  EXPECT_NEAR(DeltaAngle(0.0f, Yaw(rig.Pivot())), 0.0f, 1e-3f);

  rig.Step(10);  // past 1 s
  ASSERT_TRUE(rig.cam->lockCamera);
  // The target yaw jumps to the robot's heading at once, while the pivot itself swings there
  // gradually.
  EXPECT_FLOAT_EQ(rig.cam->mouseX, 90.0f);
  const Quat behind = Euler(0.0f, 90.0f, 0.0f);
  for (int frame = 0; frame < 5; ++frame) {
    const float before = Angle(rig.Pivot().Rotation(), behind);
    rig.Step();
    // Each frame closes 2 % of the angle that is left, so the ratio stays at 0.98 however far the
    // swing has come. From 90 degrees the first frames would leave 88.2 and then 86.4.
    EXPECT_NEAR(Angle(rig.Pivot().Rotation(), behind) / before, 0.98f, 1e-3f);
  }
  const float swung = Yaw(rig.Pivot());
  EXPECT_GT(swung, 1.0f);
  EXPECT_LT(swung, 89.0f);

  // Forward stick on the ground ends re-centring: the camera no longer follows the robot's heading.
  rig.Axis("Vertical", 1.0f);
  rig.Step();
  EXPECT_FALSE(rig.cam->lockCamera);
  EXPECT_FLOAT_EQ(rig.cam->resetter, 0.0f);
  const float held = Yaw(rig.Pivot());
  // If re-centring were still on, this new heading would drag the pivot along. The 60 frames make
  // 1.2 s, longer than the idle limit, so they also show that a held forward stick keeps the timer
  // from running out.
  rig.Body().SetRotation(Euler(0.0f, 180.0f, 0.0f));
  rig.Step(60);
  EXPECT_FALSE(rig.cam->lockCamera);
  EXPECT_NEAR(DeltaAngle(held, Yaw(rig.Pivot())), 0.0f, 1e-3f);
}

TEST(RobotCameraRecentreTest, AimingKeepsTheIdleTimerAtZero) {
  RobotCameraRig rig;
  rig.robot->isAiming = true;
  // Two seconds, twice the time after which an idle camera would otherwise start to re-centre.
  rig.Step(100);
  EXPECT_FLOAT_EQ(rig.cam->resetter, 0.0f);
  EXPECT_FALSE(rig.cam->lockCamera);
}

TEST(RobotCameraRecentreTest, AirborneRecentresEvenWithTheStickForward) {
  RobotCameraRig rig;
  rig.robot->isGrounded = false;
  rig.Axis("Vertical", 1.0f);
  // At 1.1 s this is just past the idle limit. On the ground the same stick would have held the
  // timer at zero.
  rig.Step(55);
  EXPECT_TRUE(rig.cam->lockCamera);
}

// ---- targets -------------------------------------------------------------------------------------------

TEST(RobotCameraTargetTest, WithoutATargetTheCameraStaysIdle) {
  test::HeadlessWorld world;
  GameObject& o = world.Create("Main Camera");
  o.AddComponent<Camera>();
  auto& cam = o.AddComponent<RobotCameraController>();
  world.Step(3);
  // Called directly to show that steering without a target changes nothing. No pivot object is
  // created either.
  cam.RotateCamera(1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_FALSE(cam.isInit);
  EXPECT_FLOAT_EQ(cam.mouseX, 0.0f);
  EXPECT_EQ(world.engine.FindObject("targetLookAt"), nullptr);
  EXPECT_EQ(o.GetTransform().Position(), Vec3(0.0f));
}

TEST(RobotCameraTargetTest, SetMainTargetStartsOverFromTheNewTargetsRotation) {
  RobotCameraRig rig;
  rig.Step(5);
  // Kept to see what happens to the old pivot: the Ref turns false once its object is destroyed.
  const Ref<Transform> old_pivot = rig.cam->targetLookAt;
  GameObject& other = rig.world.Create("Other");
  other.GetTransform().SetPositionAndRotation(Vec3(20.0f, 0.0f, 0.0f), Euler(-10.0f, 135.0f, 0.0f));
  rig.cam->SetMainTarget(other.GetTransform());
  EXPECT_EQ(rig.cam->target.Get(), &other.GetTransform());
  EXPECT_EQ(rig.cam->currentTarget.Get(), &other.GetTransform());
  // The angles are taken over inside SetMainTarget, so they can be read before the next step.
  EXPECT_NEAR(rig.cam->mouseX, 135.0f, 1e-3f);
  EXPECT_NEAR(rig.cam->mouseY, -10.0f, 1e-3f);  // signed, not 350
  rig.Step();
  // The new pivot replaces the old one.
  EXPECT_FALSE(old_pivot);
  ASSERT_TRUE(rig.cam->targetLookAt);
  EXPECT_EQ(rig.Pivot().Owner().Name(), "targetLookAt");
  EXPECT_NEAR(rig.Pivot().Position().x, 20.0f, 1e-3f);
}

TEST(RobotCameraTargetTest, SetTargetFollowsForNowAndFallsBackToTheTarget) {
  RobotCameraRig rig;
  GameObject& other = rig.world.Create("Other");
  other.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 30.0f));
  rig.Step();
  rig.cam->SetTarget(&other.GetTransform());
  rig.Step();
  EXPECT_NEAR(rig.Pivot().Position().z, 30.0f, 1e-3f);
  // A null target ends the temporary follow, and the pivot returns to the robot at z = 0.
  rig.cam->SetTarget(nullptr);
  rig.Step();
  EXPECT_NEAR(rig.Pivot().Position().z, 0.0f, 1e-3f);
}

TEST(RobotCameraTargetTest, HaradResetCameraCopiesTheRobotRootsHeading) {
  RobotCameraRig rig;
  rig.Step();
  rig.Body().SetRotation(Euler(0.0f, 250.0f, 0.0f));
  rig.cam->HaradResetCamera();
  // Read without a step in between, since the call itself copies the heading. The pitch goes back
  // to level.
  EXPECT_NEAR(rig.cam->mouseX, 250.0f, 1e-3f);
  EXPECT_NEAR(rig.cam->mouseY, 0.0f, 1e-3f);
}

// ---- walls and ceilings --------------------------------------------------------------------------------

class RobotCameraWallTest : public ::testing::TestWithParam<float> {};

TEST_P(RobotCameraWallTest, DistanceDropsToJustInFrontOfAWallBehind) {
  const float wall = GetParam();  // metres behind the pivot
  RobotCameraRig rig;
  // The centre lies half the wall's thickness further back, which puts the front face exactly at
  // the parameter's distance. For 2 m that is a centre at z = -2.25 and a face at -2.
  rig.Box("Wall", Vec3(0.0f, 2.0f, -wall - 0.25f), Vec3(20.0f, 10.0f, 0.5f));
  rig.Step(50);
  EXPECT_GT(rig.cam->distance, wall - 0.35f);
  // Together the two bounds leave a gap of 0.15 to 0.35 m in front of the wall, so 2 m gives a
  // distance between 1.65 and 1.85.
  EXPECT_LT(rig.cam->distance, wall - 0.15f);
  EXPECT_GT(rig.CameraPosition().z, -wall);
  // Neither wall is close enough to lower the pivot.
  EXPECT_FLOAT_EQ(rig.cam->currentHeight, rig.cam->height);
}

// Both walls are nearer than the normal 6 m, so both have to pull the camera in.
INSTANTIATE_TEST_SUITE_P(RobotCameraWalls, RobotCameraWallTest, ::testing::Values(2.0f, 4.5f));

TEST(RobotCameraWallBehaviourTest, PivotLowersTowardCullingHeightAsTheWallComesClose) {
  const float full = 1.4f, low = 0.2f;
  // One wall for each range: at 0.05 m the pivot is fully lowered, at 0.15 m it is part of the way
  // down, and at 0.6 m it keeps its full height.
  for (float wall : {0.05f, 0.15f, 0.6f}) {
    RobotCameraRig rig;
    rig.Box("Wall", Vec3(0.0f, 2.0f, -wall - 0.25f), Vec3(20.0f, 10.0f, 0.5f));
    rig.Step(30);
    const float pivot_height = rig.Pivot().Position().y - rig.PivotBase().y;
    if (wall < 0.1f) {
      EXPECT_FLOAT_EQ(rig.cam->currentHeight, low) << wall;
    } else if (wall < 0.2f) {
      EXPECT_GT(rig.cam->currentHeight, low + 0.05f) << wall;
      EXPECT_LT(rig.cam->currentHeight, full - 0.05f) << wall;
    } else {
      EXPECT_FLOAT_EQ(rig.cam->currentHeight, full) << wall;
    }
    // currentHeight has to be the height really applied to the pivot, not just a stored figure.
    EXPECT_NEAR(pivot_height, rig.cam->currentHeight, 1e-4f) << wall;
  }
}

TEST(RobotCameraWallBehaviourTest, AWallHitOnlyByTheLowerCornerRaysDoesNotPullTheCameraIn) {
  // The wall stands between the pivot and the camera; its top is just under the pivot's height, so only
  // the two lower corner rays reach it.
  for (bool low_wall : {true, false}) {
    RobotCameraRig rig;
    // The low wall ends 0.05 m under the pivot. The tall one ends 3 m above it and serves as the
    // control, blocking the upper rays as well.
    const float top = rig.PivotBase().y + 1.4f - (low_wall ? 0.05f : -3.0f);
    rig.Box("Wall", Vec3(0.0f, top - 2.0f, -4.0f), Vec3(20.0f, 4.0f, 0.2f));
    rig.Step(50);
    if (low_wall) {
      EXPECT_NEAR(rig.cam->distance, 6.0f, 1e-3f);
      EXPECT_LT(rig.cam->cullingDistance, 4.5f);  // the lower rays still found it
    } else {
      // The wall's near face is at z = -3.9, so the camera has to end up in front of it.
      EXPECT_LT(rig.cam->distance, 3.9f);
    }
  }
}

TEST(RobotCameraWallBehaviourTest, CullingRayCastReportsOnlyWhatTheUpperRightRayMet) {
  struct Case {
    const char* name;
    Vec3 centre, size;
    bool result;
  };
  // Corners 5 m behind a ray origin at (0, 2, 0): left/right at x -/+1, lower/upper at y 1.5 / 2.5. A box
  // 4 m back covering one quadrant meets only that corner's ray.
  const Case cases[] = {
      {"lower pair", Vec3(0.0f, 0.5f, -4.0f), Vec3(10.0f, 3.0f, 0.2f), false},
      {"upper left", Vec3(-2.0f, 4.0f, -4.0f), Vec3(4.0f, 4.0f, 0.2f), false},
      {"upper right", Vec3(2.0f, 4.0f, -4.0f), Vec3(4.0f, 4.0f, 0.2f), true},
      {"all four", Vec3(0.0f, 2.0f, -4.0f), Vec3(10.0f, 10.0f, 0.2f), true},
  };
  ClipPlanePoints to;
  to.LowerLeft = Vec3(-1.0f, 1.5f, -5.0f);
  to.LowerRight = Vec3(1.0f, 1.5f, -5.0f);
  to.UpperLeft = Vec3(-1.0f, 2.5f, -5.0f);
  to.UpperRight = Vec3(1.0f, 2.5f, -5.0f);
  const Vec3 from(0.0f, 2.0f, 0.0f);
  for (const Case& c : cases) {
    RobotCameraRig rig;
    GameObject& box = rig.Box("Box", c.centre, c.size);
    // Starts far above any possible hit, so a lower value afterwards proves that a ray met the
    // box.
    rig.cam->cullingDistance = 99.0f;
    RaycastHit hit;
    const bool result = rig.cam->CullingRayCast(from, to, hit, 6.0f, 1u, Vec4(1.0f));
    EXPECT_EQ(result, c.result) << c.name;
    // The hit is filled in only along with a true result. When just the other corners are blocked
    // it names no object.
    EXPECT_EQ(hit.game_object, c.result ? &box : nullptr) << c.name;
    // Any ray that hit lowered cullingDistance, whatever the result.
    EXPECT_LT(rig.cam->cullingDistance, 4.2f) << c.name;
    // The near face is 3.9 m back and the rays spread slightly towards the corners, so a hit lies
    // about 4.0 m along its ray.
    EXPECT_GT(rig.cam->cullingDistance, 3.8f) << c.name;
  }
}

TEST(RobotCameraWallBehaviourTest, CameraStaysUnderALowCeilingWhenLookingDown) {
  struct Case {
    float gap;  // ceiling height above the unobstructed pivot
    bool lowered;
  };
  for (const Case c : {Case{0.5f, false}, Case{0.08f, true}}) {
    RobotCameraRig rig;
    rig.robot->isAiming = true;  // no re-centring while the test runs
    const float ceiling = rig.PivotBase().y + 1.4f + c.gap;
    rig.Box("Ceiling", Vec3(0.0f, ceiling + 0.1f, 0.0f), Vec3(30.0f, 0.2f, 30.0f));
    rig.Step();
    // At this pitch the camera would sit about 4.2 m above the pivot, far beyond either ceiling.
    // Written straight to the field, it needs no swipe.
    rig.cam->mouseY = 45.0f;
    rig.Step(40);
    EXPECT_LT(rig.CameraPosition().y, ceiling) << c.gap;
    // At 45 degrees a ceiling 0.5 m up is reached after about 0.7 m, and one 0.08 m up after about
    // 0.11 m. Only the second is close enough to lower the pivot too.
    EXPECT_LT(rig.cam->distance, 1.0f) << c.gap;
    if (c.lowered)
      EXPECT_LT(rig.cam->currentHeight, 1.3f) << c.gap;
    else
      EXPECT_FLOAT_EQ(rig.cam->currentHeight, 1.4f) << c.gap;
  }
}

TEST(RobotCameraWallBehaviourTest, TriggersAndOtherLayersDoNotBlockTheView) {
  RobotCameraRig rig;
  GameObject& zone = rig.Box("Zone", Vec3(0.0f, 2.0f, -3.0f), Vec3(20.0f, 10.0f, 0.5f));
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  GameObject& prop = rig.Box("Prop", Vec3(0.0f, 2.0f, -4.0f), Vec3(20.0f, 10.0f, 0.5f));
  prop.SetLayer(9);
  rig.Step(50);
  // Both boxes stand within the 6 m behind the pivot, so if either one counted the distance would
  // fall below 4.
  EXPECT_NEAR(rig.cam->distance, 6.0f, 1e-3f);
}

}  // namespace
}  // namespace mc
