// The player forms in the real gameplay scene: what the content wires by name (button groups, animation
// states, virtual buttons and their keys), and a played round of every form through the on-screen buttons
// in the city.
#include "content/vehicles/PlayerForms.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "character/BullController.h"
#include "core/HudShortcut.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/input/InputBindings.h"
#include "platform/input/TouchButton.h"
#include "platform/ui/Button.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// Checks the player forms from two sides: that the names wired between scene, key bindings and
// animator agree, and that changing form works when played through the on-screen buttons. The
// wiring tests start a world and inspect it without stepping it further. The played tests click a
// change button, step frames until the reported form differs, then drive the new form through the
// input axes. A change is followed by a cooldown in which the change buttons cannot be found, so
// the tests must let enough time pass before the next click.
std::set<std::string> FormsChildNames(GameObject& group) {
  // Only direct children are listed. A set makes the comparison independent of their order, but
  // two children of the same name would count as one.
  std::set<std::string> names;
  for (Transform* child : group.GetTransform().Children()) names.insert(child->Owner().Name());
  return names;
}

TEST(PlayerFormsContentTest, GroupsHoldTheChangesAllowedFromTheirForm) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  using Names = std::set<std::string>;
  // Each group offers the three other forms and leaves out its own: the car's group has no
  // ToCarButton.
  EXPECT_EQ(FormsChildNames(*gm.RobotTransformationButtons), (Names{"ToCarButton", "ToFlyingCarButton", "ToHorseButton"}));
  EXPECT_EQ(FormsChildNames(*gm.CarTransformationButtons), (Names{"ToRobotButton", "ToFlyingCarButton", "ToHorseButton"}));
  EXPECT_EQ(FormsChildNames(*gm.FlyingCarTransformationButtons), (Names{"ToRobotButton", "ToCarButton", "ToHorseButton"}));
  EXPECT_EQ(FormsChildNames(*gm.PantharTransformationButtons), (Names{"ToRobotButton", "ToCarButton", "ToFlyingCarButton"}));
  // The game starts as the robot, so of these two groups only the robot's is active.
  EXPECT_TRUE(gm.RobotTransformationButtons->ActiveSelf());
  EXPECT_FALSE(gm.CarTransformationButtons->ActiveSelf());

  // Every key the content names is bound by default, and every on-screen control writes a bound name.
  const InputBindings bindings = InputBindings::Defaults();
  for (HudShortcut* key : game.engine().FindAll<HudShortcut>(true)) {
    const ButtonBinding* bound = bindings.FindButton(key->buttonName);
    // Stops the test before the pointer is used. A name can also be known but have no inputs,
    // which the next check rules out.
    ASSERT_NE(bound, nullptr) << key->buttonName;
    EXPECT_FALSE(bound->inputs.empty()) << key->buttonName;
  }
  for (const char* name : {"Nitro", "Handbrake", "CarFireBall", "CarRadio", "HorseAction", "HorseJump", "HorseStomp",
                           "HorseRun", "MachineGunFire", "MissileFire"}) {
    const ButtonBinding* bound = bindings.FindButton(name);
    ASSERT_NE(bound, nullptr) << name;
    EXPECT_FALSE(bound->inputs.empty()) << name;
  }
  // Within one form each physical control does one thing (the car's and the horse's share the robot's
  // keys, which only the robot reads).
  for (const std::vector<const char*>& form :
       {std::vector<const char*>{"Nitro", "Handbrake", "CarFireBall", "CarRadio", "MachineGunFire", "MissileFire",
                                 "ToRobot", "ToCar", "ToFlyingCar", "ToHorse"},
        std::vector<const char*>{"HorseAction", "HorseJump", "HorseStomp", "HorseRun", "ToRobot", "ToCar",
                                 "ToFlyingCar", "ToHorse"}}) {
    // Created anew for each form, so the car and the horse may use the same key while two actions
    // of one form may not.
    std::set<std::pair<int, int>> used;
    for (const char* name : form)
      for (const ButtonInput& in : bindings.FindButton(name)->inputs)
        EXPECT_TRUE(used.insert({static_cast<int>(in.kind), in.code}).second) << name << " shares a control";
  }
  // Gathers the names that the touch buttons write. The listed ones must be among them; further
  // buttons are allowed.
  std::set<std::string> panel_buttons;
  for (TouchButton* button : game.engine().FindAll<TouchButton>(true)) panel_buttons.insert(button->ButtonName());
  for (const char* name : {"CarGas", "CarBrake", "Nitro", "MachineGunFire", "MissileFire", "HorseAction", "HorseRun"})
    EXPECT_TRUE(panel_buttons.count(name)) << name;
}

TEST(PlayerFormsContentTest, HorseAnimatorHasTheStatesAndParametersItsControllerUses) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  Animator* animator = gm.HorseModel->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  const AnimatorController& controller = *animator->Controller();
  const AnimatorControllerLayer& base = controller.Layers().front();
  // Names are looked up in the first layer only, and a negative index means that the state is
  // absent.
  for (const char* state : {"Movement", "fastrun", "Jump", "JumpBothLegs", "Action", "Death"})
    EXPECT_GE(base.FindState(state), 0) << state;
  for (const char* parameter : {"Speed", "Action", "Death"}) EXPECT_GE(controller.FindParameter(parameter), 0) << parameter;
  EXPECT_TRUE(gm.HorseModel->GetComponent<BullController>()->Smashollider);
}

// The whole round, as a player plays it with the on-screen buttons, in the city.
class PlayerFormsRound : public ::testing::Test {
 protected:
  // The default options build the city, giving the round real streets to drive, fly and run in.
  PlayerFormsRound() : game(GameplaySceneOptions{}) {}

  // The failing assertions here leave only this helper, not the calling test. A caller therefore
  // carries on after a missing button, and must check the result itself as ClickAndChange does.
  void Click(const char* name) {
    GameObject* button = game.engine().FindObject(name);
    ASSERT_NE(button, nullptr) << name << " is not on screen";
    ASSERT_TRUE(button->GetComponent<Button>()->Click()) << name;
  }
  // Clicks and waits out the transformation clip, if the change has one.
  void ClickAndChange(const char* name, bool with_clip) {
    // Taken before the click, because a change without a clip may already be complete when Click
    // returns.
    const std::string before = Form();
    Click(name);
    // Checked before any frame is stepped: the clip's canvas must appear with the click itself, or
    // not at all.
    EXPECT_EQ(game.Shown("CanvasTransformation"), with_clip) << name;
    // Capped at 120 frames so that a change that never happens fails the next check instead of
    // looping forever.
    for (int i = 0; i < 120 && Form() == before; ++i) game.world.Step();
    EXPECT_NE(Form(), before) << name;
    // One more frame before looking, as the canvas may still be up in the frame that changes the
    // form.
    game.world.Step();
    EXPECT_FALSE(game.Shown("CanvasTransformation")) << name;
  }
  // Throws if the state under this key is not held as a double.
  double Number(const char* key) { return std::get<double>(game.State(key)); }
  std::string Form() { return std::get<std::string>(game.State("form")); }

  test::GameplayWorld game;
};

TEST(PlayerFormsVideoTest, ClipPlaysBeforeTheChangeAndSkipStartsItAtOnce) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  ASSERT_EQ(gm.videoonoff, 1);  // the built-in record shows the videos
  EXPECT_TRUE(gm.TransformationSkipButton->ActiveSelf());  // shown because videos are on
  EXPECT_FALSE(game.Shown("CanvasTransformation"));
  game.engine().FindObject("ToCarButton")->GetComponent<Button>()->Click();
  EXPECT_TRUE(game.Shown("CanvasTransformation"));
  EXPECT_TRUE(game.Shown("Robot2CarRender"));
  EXPECT_TRUE(gm.isVideoPlaying);
  // While the clip plays the robot is still the current form; the change belongs to the clip's end
  // or to skipping it.
  EXPECT_TRUE(gm.PlayerRobotMode);
  game.world.StepSeconds(0.3);
  game.engine().FindObject("TransformationSkipButton")->GetComponent<Button>()->Click();
  // True straight after the click, with no frame stepped. The canvas is given one frame to close.
  EXPECT_TRUE(gm.PlayerCarMode);
  game.world.Step();
  EXPECT_FALSE(game.Shown("CanvasTransformation"));
  EXPECT_FALSE(gm.isVideoPlaying);

  // With videos off the same button changes at once.
  game.world.StepSeconds(2.6);
  // Set directly on the manager, after a wait that outlasts the cooldown; during it the lookup of
  // ToRobotButton below would find nothing.
  gm.videoonoff = 0;
  game.engine().FindObject("ToRobotButton")->GetComponent<Button>()->Click();
  EXPECT_TRUE(gm.PlayerRobotMode);
  EXPECT_FALSE(game.Shown("CanvasTransformation"));
}

TEST_F(PlayerFormsRound, DrivesFliesRunsAndComesBack) {
  GameManager& gm = game.Start();
  InputRegistry& input = game.engine().Input();
  game.world.StepSeconds(0.5);
  // Begins with the starting form and gains one entry per change, for comparison with the whole
  // route at the end.
  std::vector<std::string> forms{Form()};

  EXPECT_TRUE(game.Shown("AmmoWindow"));
  ClickAndChange("ToCarButton", true);
  forms.push_back(Form());
  // The robot's gun window and gun-screen button are not the car's.
  EXPECT_FALSE(game.Shown("AmmoWindow"));
  EXPECT_FALSE(game.Shown("GunScreenButton"));
  // Inside the cooldown no change can be pressed.
  EXPECT_EQ(game.engine().FindObject("ToFlyingCarButton"), nullptr);
  EXPECT_EQ(game.engine().FindObject("ToRobotButton"), nullptr);
  EXPECT_EQ(game.engine().FindObject("ToHorseButton"), nullptr);
  input.SetAxis("Vertical", 1.0f);
  double best = 0.0;
  for (int i = 0; i < 240; ++i) {
    game.world.Step();
    // The peak is kept and not the last value, so slowing down or hitting something late in the
    // run does not spoil the check.
    best = std::max(best, Number("speed"));
  }
  EXPECT_GE(best, 12.0);
  input.SetAxis("Vertical", 0.0f);
  game.world.StepSeconds(0.5);

  // This change has no clip, so the canvas must stay hidden. The drive before it has used up the
  // cooldown.
  ClickAndChange("ToFlyingCarButton", false);
  forms.push_back(Form());
  input.SetAxis("Vertical", 1.0f);
  double highest = 0.0;
  for (int i = 0; i < 240; ++i) {
    game.world.Step();
    highest = std::max(highest, Number("height"));
  }
  // Pushing forward alone must make the flying car climb; no separate control for height is used.
  EXPECT_GT(highest, 5.0);
  input.SetAxis("Vertical", 0.0f);

  ClickAndChange("ToHorseButton", false);
  forms.push_back(Form());
  game.world.StepSeconds(1.0);
  // One second after the change the cooldown still holds. The further 1.6 seconds and the run
  // bring it past its end before ToRobotButton is clicked.
  EXPECT_EQ(game.engine().FindObject("ToRobotButton"), nullptr);
  game.world.StepSeconds(1.6);
  input.SetAxis("Vertical", 1.0f);
  // Reset so that the car's higher speed cannot satisfy the horse's check.
  best = 0.0;
  for (int i = 0; i < 120; ++i) {
    game.world.Step();
    best = std::max(best, Number("speed"));
  }
  EXPECT_GT(best, 3.0);
  input.SetAxis("Vertical", 0.0f);

  ClickAndChange("ToRobotButton", true);
  forms.push_back(Form());
  game.world.StepSeconds(1.0);
  // The gun window and its button, hidden since the change to the car, must come back with the
  // robot.
  EXPECT_TRUE(game.Shown("AmmoWindow"));
  EXPECT_TRUE(game.Shown("GunScreenButton"));
  EXPECT_EQ(forms, (std::vector<std::string>{"robot", "car", "flyingcar", "horse", "robot"}));
  // Four changes give four events, each counted once. The flying car is reported as
  // TransformToDrone and the horse as TransformToPanthar, unlike their names in the form state.
  for (const char* event : {"TransformToCar", "TransformToDrone", "TransformToPanthar", "TransformToRobot"})
    EXPECT_EQ(game.AnalyticsCount(event), 1) << event;
  EXPECT_TRUE(gm.PlayerRobotMode);
  // Catches errors that were only written to the log and so did not fail any check above.
  EXPECT_FALSE(game.world.log.Contains("Exception"));
}

}  // namespace
}  // namespace mc
