// CharacterInput: the press latch across physics steps, the sprint override and the camera-relative record.
#include "character/CharacterInput.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "character/CharacterAbility.h"
#include "character/RobotController.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

// Captures the record the controller holds in every physics step.
class StepRecorder : public CharacterAbility {
 public:
  std::vector<InputModel> seen;
  // The fixture lists this ability in the controller's allAbilities, so it runs once per physics
  // step and stores a copy of the record. Later changes to the controller's record do not alter
  // the entries already stored.
  void FixedUpdateSteps() override {
    if (RobotController* c = Controller()) seen.push_back(c->actualInput);
  }
  void OnDead() override {}
};

// Frames of 0.05 s hold two or three 0.02 s physics steps (2, 3, 2, 3 ...).
class CharacterInputTest : public ::testing::Test {
 protected:
  CharacterInputTest() {
    GameObject& robot = world.Create("Robot");
    // The robot stays inactive until its components, ability list and references are all in place,
    // so that activation finds the finished wiring.
    robot.SetActive(false);
    controller = &robot.AddComponent<RobotController>();
    recorder = &robot.AddComponent<StepRecorder>();
    controller->allAbilities.push_back(RefOf<CharacterAbility>(*recorder));
    input = &robot.AddComponent<CharacterInput>();
    input->playerController = RefOf(*controller);
    input->camTrans = Ref<Transform>(&camera.GetTransform(), camera.Life());
    robot.SetActive(true);
    world.Step();  // the controller initialises its abilities before the first frame
    recorder->seen.clear();
  }

  InputRegistry& Input() { return world.engine.Input(); }
  // Steps one frame and returns the records of its physics steps.
  std::vector<InputModel> Frame() {
    // Clearing first limits the result to this frame's steps. It can be empty when the frame is
    // too short to hold a step, so callers check the size before indexing.
    recorder->seen.clear();
    world.Step();
    return recorder->seen;
  }

  test::HeadlessWorld world{0.05f};
  // Members are initialised in declaration order, so the camera must stay below the world that
  // creates it.
  GameObject& camera = world.Create("Camera");
  RobotController* controller = nullptr;
  StepRecorder* recorder = nullptr;
  CharacterInput* input = nullptr;
};

// Press and release both happen before the frame runs, so the button is already up when the update
// looks. Only a remembered press can carry the tap to a physics step.
TEST_F(CharacterInputTest, ATapShorterThanAFrameReachesOnlyTheFirstStepAfterItIsSeen) {
  Input().SetButton("Jump", true);
  Input().SetButton("Jump", false);

  // The press is seen by this frame's update, after its physics steps ran.
  std::vector<InputModel> seen_in_tap_frame = Frame();
  for (const InputModel& m : seen_in_tap_frame) EXPECT_FALSE(m.jumpInput);

  // The first step consumes the press and the rest of the frame must read false. The size check
  // guarantees that at least one such later step exists. The frame after this one shows that the
  // press does not come back.
  std::vector<InputModel> next = Frame();
  ASSERT_GE(next.size(), 2u);
  EXPECT_TRUE(next[0].jumpInput);
  for (size_t i = 1; i < next.size(); ++i) EXPECT_FALSE(next[i].jumpInput) << "step " << i;

  for (const InputModel& m : Frame()) EXPECT_FALSE(m.jumpInput);
}

TEST_F(CharacterInputTest, APressLatchedInAFrameWithoutStepsWaitsForTheNextStep) {
  // A short frame runs no physics step: the latch must survive to the following frame.
  world.dt = 0.005f;
  Input().SetButton("Rope", true);
  ASSERT_TRUE(Frame().empty());
  // The button is let go after the update has seen it but before any step has run, so the true
  // value below can only come from the latch.
  Input().SetButton("Rope", false);
  world.dt = 0.05f;
  std::vector<InputModel> next = Frame();
  ASSERT_FALSE(next.empty());
  EXPECT_TRUE(next[0].ropeInput);
  for (size_t i = 1; i < next.size(); ++i) EXPECT_FALSE(next[i].ropeInput);
}

TEST_F(CharacterInputTest, HeldButtonsReachEveryStepWhileHeld) {
  Input().SetButton("Fire1", true);
  Input().SetButton("HulkSmash", true);
  // Held flags are read in the update, after this frame's steps, so this frame only primes them.
  // The release further down needs the same extra frame before the flag reads false.
  Frame();
  std::vector<InputModel> held = Frame();
  ASSERT_GE(held.size(), 2u);
  for (const InputModel& m : held) {
    EXPECT_TRUE(m.fireInput);
    EXPECT_TRUE(m.hulkSmash);
    EXPECT_FALSE(m.jumpInput);
  }
  Input().SetButton("Fire1", false);
  Frame();
  for (const InputModel& m : Frame()) EXPECT_FALSE(m.fireInput);
}

TEST_F(CharacterInputTest, EveryOneShotButtonLandsInItsOwnField) {
  struct Case {
    const char* button;
    // A pointer to member lets one loop check which field each button sets.
    bool InputModel::*field;
  };
  const Case cases[] = {
      {"Jump", &InputModel::jumpInput},           {"Rope", &InputModel::ropeInput},
      {"ChangeCloth", &InputModel::changeClothInput}, {"SuperKick", &InputModel::superKickInput},
      {"FireTorch", &InputModel::fireTorchInput}, {"FireThrow", &InputModel::fireBallThrowInput},
      {"FlyingInput", &InputModel::flyingInput},  {"Tornado", &InputModel::tornadoInput},
      {"ThunderAttack", &InputModel::thunderAttack}, {"RunAttack", &InputModel::runAttack},
      {"SharkAttack", &InputModel::sharkAttack},  {"TornadoAttack", &InputModel::tornadoAttack},
  };
  for (const Case& c : cases) {
    Input().SetButton(c.button, true);
    Input().SetButton(c.button, false);
    Frame();
    std::vector<InputModel> next = Frame();
    ASSERT_FALSE(next.empty());
    EXPECT_TRUE(next[0].*c.field) << c.button;
    int set_fields = 0;
    // Counting over all the listed fields catches a button that also sets a second one. It would
    // also catch a press left over from the previous case, since all cases share one robot.
    for (const Case& other : cases) set_fields += next[0].*other.field ? 1 : 0;
    EXPECT_EQ(set_fields, 1) << c.button;
  }
}

// With a yaw of 90 degrees the camera's forward is +X, so a direction taken from the world's +Z
// would fail. The stick is never touched: the vertical value of 1 comes from the sprint override.
TEST_F(CharacterInputTest, SprintWithTheStickReleasedRunsAlongTheCameraForward) {
  camera.GetTransform().SetRotation(Euler(0.0f, 90.0f, 0.0f));
  Input().SetButton("Sprint", true);
  Frame();  // the held flag is read in the frame update
  std::vector<InputModel> steps = Frame();
  ASSERT_FALSE(steps.empty());
  const InputModel& m = steps[0];
  EXPECT_FLOAT_EQ(m.vertical, 1.0f);
  EXPECT_FLOAT_EQ(m.horizontal, 0.0f);
  const Vec3 forward = camera.GetTransform().Forward();
  EXPECT_NEAR(Distance(m.freeMoveDirection, forward), 0.0f, 1e-5f);
  EXPECT_NEAR(Distance(m.strafeMoveDirection, forward), 0.0f, 1e-5f);
  EXPECT_TRUE(m.sprintInput);
}

// Holding fire switches the override off, so the stick values pass through unchanged although
// sprint is held. The direction is right x 0.5 plus forward x -0.25.
TEST_F(CharacterInputTest, SprintWithFireHeldKeepsTheRawStick) {
  Input().SetAxis("Vertical", -0.25f);
  Input().SetAxis("Horizontal", 0.5f);
  Input().SetButton("Sprint", true);
  Input().SetButton("Fire1", true);
  Frame();
  std::vector<InputModel> steps = Frame();
  ASSERT_FALSE(steps.empty());
  EXPECT_FLOAT_EQ(steps[0].vertical, -0.25f);
  EXPECT_FLOAT_EQ(steps[0].horizontal, 0.5f);
  // Identity camera: forward +Z, right +X.
  EXPECT_NEAR(Distance(steps[0].freeMoveDirection, Vec3(0.5f, 0.0f, -0.25f)), 0.0f, 1e-5f);
}

TEST_F(CharacterInputTest, AFullDiagonalIsAMoveAmountOfOneAndAnUnnormalisedDirection) {
  Input().SetAxis("Vertical", 1.0f);
  Input().SetAxis("Horizontal", -1.0f);
  // No priming frame is needed here: the axes reach the steps of the very frame that follows
  // SetAxis, unlike button presses, which wait for the update.
  std::vector<InputModel> steps = Frame();
  ASSERT_FALSE(steps.empty());
  // The two axes add up to 2 in magnitude, yet the move amount is 1. The direction keeps its
  // length of about 1.414, so code that uses it as a unit vector must normalise it first.
  EXPECT_FLOAT_EQ(steps[0].MoveAmount(), 1.0f);
  EXPECT_NEAR(Length(steps[0].freeMoveDirection), std::sqrt(2.0f), 1e-5f);
}

TEST_F(CharacterInputTest, APitchedDownCameraGivesTheDirectionAVerticalPart) {
  camera.GetTransform().SetRotation(Euler(30.0f, 0.0f, 0.0f));  // looking down
  Input().SetAxis("Vertical", 1.0f);
  std::vector<InputModel> steps = Frame();
  ASSERT_FALSE(steps.empty());
  // A pitch of 30 degrees gives y = -sin(30) = -0.5. The direction is not flattened onto the
  // ground and keeps its full length of 1.
  EXPECT_LT(steps[0].freeMoveDirection.y, -0.4f);
  EXPECT_NEAR(Length(steps[0].freeMoveDirection), 1.0f, 1e-5f);
}

TEST_F(CharacterInputTest, ResetInputsDropsPendingPresses) {
  Input().SetButton("Jump", true);
  Input().SetButton("Jump", false);
  // This frame latches the press after its steps have run, so it is still pending when ResetInputs
  // is called. Without the reset, the first step of the next frame would read a jump.
  Frame();
  input->ResetInputs();
  for (const InputModel& m : Frame()) EXPECT_FALSE(m.jumpInput);
}

}  // namespace
}  // namespace mc
