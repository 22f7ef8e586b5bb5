// The player robot in the real gameplay scene, headless: standing, walking and sprinting at its clips'
// speeds, jumping, the animator's states and the moving rig, on flat ground and in the city.
#include "content/robot/Robot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "character/FreeMovementAbility.h"
#include "character/PlayerIsGroundedCheck.h"
#include "character/RobotCameraController.h"
#include "character/RobotController.h"
#include "content/city/CityPlan.h"
#include "content/robot/RobotAnimator.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

namespace ra = robot_anim;

// The gameplay scene with its robot, started and settled on its feet.
class RobotContentTest : public ::testing::Test {
 protected:
  explicit RobotContentTest(GameplaySceneOptions options = test::FlatGround()) : game(std::move(options)) {}

  void SetUp() override {
    game.Start();
    robot = game.Find("Player");
    ASSERT_NE(robot, nullptr);
    controller = robot->GetComponent<RobotController>();
    animator = robot->GetComponent<Animator>();
    body = robot->GetComponent<RigidBody>();
    ASSERT_TRUE(controller && animator && body);
    // Past the start-up turn toward the city's middle.
    game.world.StepSeconds(0.5);
  }

  InputRegistry& Input() { return game.engine().Input(); }
  // The centre of an on-screen control, in screen pixels (as laid out by the last frame).
  Vec2 ControlCentre(const char* name) {
    GameObject* o = game.Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<RectTransform>()->ScreenRect().Center() : Vec2(0.0f);
  }
  void Pointer(int id, PointerPhase phase, Vec2 screen) {
    game.engine().GetSystem<UiSystem>()->QueuePointer(PointerEvent{id, phase, screen});
  }
  Vec3 Position() const { return robot->GetTransform().Position(); }
  std::string State() const { return std::string(animator->GetCurrentStateInfo(0).name); }
  Quat Local(HumanBone bone) { return animator->GetBoneTransform(bone)->LocalRotation(); }

  // Steps the given seconds, calling watch after every frame.
  template <class F>
  void Watch(double seconds, F&& watch) {
    const double end = game.engine().GetTime().UnscaledTime() + seconds - 1e-9;
    while (game.engine().GetTime().UnscaledTime() < end) {
      game.world.Step();
      watch();
    }
  }

  test::GameplayWorld game;
  GameObject* robot = nullptr;
  RobotController* controller = nullptr;
  Animator* animator = nullptr;
  RigidBody* body = nullptr;
};

TEST_F(RobotContentTest, StandsOnTheGroundWithoutSinkingOrBouncing) {
  float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest(), fastest = 0.0f;
  int airborne_frames = 0;
  Watch(3.0, [&] {
    low = std::min(low, Position().y);
    high = std::max(high, Position().y);
    fastest = std::max(fastest, std::fabs(body->Velocity().y));
    if (!controller->isGrounded) ++airborne_frames;
  });
  EXPECT_GT(low, -0.02f);
  EXPECT_LT(high, 0.02f);
  EXPECT_LT(fastest, 0.5f);
  EXPECT_EQ(airborne_frames, 0);
  EXPECT_EQ(State(), ra::kIdle);
  EXPECT_TRUE(animator->GetBool("isGrounded"));
  ASSERT_TRUE(PlayerIsGroundedCheck::Instance);
  EXPECT_TRUE(PlayerIsGroundedCheck::Instance->isGrounded) << "the feet's sensor touches the \"Env\" ground";
}

struct PaceCase {
  const char* name;
  float vertical;  // the stick, forward
  bool sprint;
  float speed;  // m/s, before the movement multiplier
};

class RobotContentPaceTest : public RobotContentTest, public ::testing::WithParamInterface<PaceCase> {};

// Forward is the camera's view, which starts behind the robot facing +Z.
TEST_P(RobotContentPaceTest, HoldingTheControlsMovesAtTheClipSpeed) {
  const PaceCase& c = GetParam();
  Input().SetAxis("Vertical", c.vertical);
  Input().SetButton("Sprint", c.sprint);
  // The damped "moveAmount" and the blend settle within the first second.
  game.world.StepSeconds(1.0);
  const Vec3 from = Position();
  game.world.StepSeconds(2.0);
  const Vec3 moved = Position() - from;
  const float multiplier = robot->GetComponent<FreeMovementAbility>()->freeMoveMultiplier;
  EXPECT_NEAR(moved.z / 2.0f, c.speed * multiplier, 0.1f * c.speed * multiplier);
  EXPECT_NEAR(moved.x, 0.0f, 0.1f * std::fabs(moved.z));
  EXPECT_NEAR(Position().y, 0.0f, 0.02f);
  EXPECT_EQ(State(), ra::kLocomotion);
}

INSTANTIATE_TEST_SUITE_P(RobotContent, RobotContentPaceTest,
                         ::testing::Values(PaceCase{"Walk", 1.0f, false, ra::kWalkSpeed},
                                           PaceCase{"HalfStick", 0.5f, false, 0.5f * ra::kWalkSpeed},
                                           PaceCase{"SprintWithoutStick", 0.0f, true, ra::kSprintSpeed}),
                         [](const ::testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

TEST_F(RobotContentTest, LegsAndArmsSwingWhileWalkingButNotWhileStanding) {
  const HumanBone limbs[] = {HumanBone::LeftUpperLeg, HumanBone::RightUpperLeg, HumanBone::LeftLowerLeg,
                             HumanBone::RightLowerLeg, HumanBone::LeftUpperArm, HumanBone::RightUpperArm};
  // Over one walk cycle: how far each limb turns away from where it started, the least of them.
  auto least_swing = [&] {
    std::vector<Quat> start;
    for (HumanBone b : limbs) start.push_back(Local(b));
    std::vector<float> reach(std::size(limbs), 0.0f);
    Watch(ra::kWalkCycle, [&] {
      for (size_t i = 0; i < std::size(limbs); ++i) reach[i] = std::max(reach[i], Angle(start[i], Local(limbs[i])));
    });
    return *std::min_element(reach.begin(), reach.end());
  };
  const float standing = least_swing();
  EXPECT_LT(standing, 6.0f) << "standing, the limbs only breathe";

  Input().SetAxis("Vertical", 1.0f);
  game.world.StepSeconds(1.0);
  ASSERT_EQ(State(), ra::kLocomotion);
  EXPECT_GT(least_swing(), 15.0f);
}

TEST_F(RobotContentTest, JumpLeavesTheGroundPassesThroughTheAirStatesAndLandsAgain) {
  Input().SetButton("Jump", true);
  game.world.Step();
  Input().SetButton("Jump", false);
  std::set<std::string> states;
  float peak = 0.0f;
  bool left_ground = false;
  Watch(2.5, [&] {
    states.insert(State());
    peak = std::max(peak, Position().y);
    left_ground = left_ground || !controller->isGrounded;
  });
  EXPECT_TRUE(left_ground);
  // 6 m/s up against twice world gravity tops out a little under a metre.
  EXPECT_GT(peak, 0.6f);
  EXPECT_LT(peak, 1.3f);
  for (const char* s : {ra::kJump, ra::kFall, ra::kLand}) EXPECT_TRUE(states.count(s)) << s;
  EXPECT_TRUE(controller->isGrounded);
  EXPECT_NEAR(Position().y, 0.0f, 0.02f);
  EXPECT_EQ(controller->groundCheckDistance, controller->m_OrigGroundCheckDistance);
}

// The HUD's stick and buttons, pressed with the mouse (pointer 0) or a finger, are the robot's controls.
TEST_F(RobotContentTest, TheOnScreenStickWalksTheRobotAndItsButtonsSprintAndJump) {
  const Vec2 stick = ControlCentre("MoveJoystick");
  Pointer(1, PointerPhase::Down, stick);
  Pointer(1, PointerPhase::Move, stick + Vec2(0.0f, -200.0f));  // up the screen, past the rim
  game.world.StepSeconds(1.0);
  EXPECT_EQ(Input().GetAxis("Vertical"), 1.0f);
  const Vec3 from = Position();
  game.world.StepSeconds(1.0);
  EXPECT_NEAR(Position().z - from.z, ra::kWalkSpeed, 0.1f * ra::kWalkSpeed);
  Pointer(1, PointerPhase::Up, stick + Vec2(0.0f, -200.0f));

  const Vec2 sprint = ControlCentre("SprintButton");
  Pointer(0, PointerPhase::Down, sprint);
  game.world.StepSeconds(1.5);
  const Vec3 sprinting = Position();
  game.world.StepSeconds(1.0);
  EXPECT_NEAR(Position().z - sprinting.z, ra::kSprintSpeed, 0.1f * ra::kSprintSpeed);
  Pointer(0, PointerPhase::Up, sprint);

  const Vec2 jump = ControlCentre("JumpButton");
  Pointer(0, PointerPhase::Down, jump);
  Pointer(0, PointerPhase::Up, jump);
  bool left_ground = false;
  Watch(0.5, [&] { left_ground = left_ground || Position().y > 0.3f; });
  EXPECT_TRUE(left_ground);
}

// The city as the game builds it, made smaller to keep the test quick.
GameplaySceneOptions RobotTestSmallCity() {
  GameplaySceneOptions options;
  options.city.blocks_x = 2;
  options.city.blocks_z = 2;
  return options;
}

class RobotContentCityTest : public RobotContentTest {
 protected:
  RobotContentCityTest() : RobotContentTest(RobotTestSmallCity()) {}

  // An intersection of the inner streets with the next 20 m east free of ramps.
  static bool ClearStreetStart(Vec3& start) {
    const CityPlan plan = PlanCity(RobotTestSmallCity().city);
    for (size_t zi = 1; zi + 1 < plan.road_z.size(); ++zi)
      for (size_t xi = 1; xi + 1 < plan.road_x.size(); ++xi) {
        const Vec3 p(plan.road_x[xi], 0.0f, plan.road_z[zi]);
        const bool clear = std::none_of(plan.ramps.begin(), plan.ramps.end(), [&](const CityRamp& r) {
          return std::fabs(r.foot.z - p.z) < 12.0f && r.foot.x > p.x - 12.0f && r.foot.x < p.x + 32.0f;
        });
        if (clear) {
          start = p;
          return true;
        }
      }
    return false;
  }
};

TEST_F(RobotContentCityTest, WalksTenMetresAlongAStreetWithoutFallingThrough) {
  Vec3 start;
  ASSERT_TRUE(ClearStreetStart(start));
  robot->GetTransform().SetPositionAndRotation(start, Euler(0.0f, 90.0f, 0.0f));
  auto* orbit = game.Find("RobotCamera")->GetComponent<RobotCameraController>();
  ASSERT_NE(orbit, nullptr);
  orbit->mouseX = 90.0f;  // looking east along the street
  orbit->mouseY = 0.0f;
  game.world.StepSeconds(0.5);
  ASSERT_TRUE(controller->isGrounded);

  Input().SetAxis("Vertical", 1.0f);
  float low = std::numeric_limits<float>::max();
  Watch(6.0, [&] { low = std::min(low, Position().y); });
  const Vec3 end = Position();
  EXPECT_GT(end.x - start.x, 10.0f);
  EXPECT_NEAR(end.z, start.z, 1.5f);
  EXPECT_GT(low, -0.05f) << "the street holds the robot up";
  EXPECT_NEAR(end.y, 0.0f, 0.05f);
  EXPECT_TRUE(controller->isGrounded);
}

}  // namespace
}  // namespace mc
