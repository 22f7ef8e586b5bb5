// GameManager form changes on the real gameplay scene: the twelve changes against their table, the button
// cooldown and its cancelling, the tutorial variants, parking the car and the reference check.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "character/FlightSystem.h"
#include "character/PlayerIsGroundedCheck.h"
#include "city/EnemiesSpawnScript.h"
#include "city/RandomPointOnNavMesh.h"
#include "core/GameManager.h"
#include "platform/packages/VehicleController.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Transform.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// The values double as the numbers printed in failure messages, so "body 2" means Flying.
enum class FormsForm { Robot, Car, Flying, Horse };
// How the new body is turned. With the old body at heading 40 and the new one at (10, 200, 5),
// OwnPitchRoll gives (10, 40, 5), HeadingOnly gives (0, 40, 0) and Unchanged keeps (10, 200, 5).
enum class FormsTurn { OwnPitchRoll, HeadingOnly, Unchanged };
// What the change does to MapNavigationActive: leaves it alone, switches it off or switches it on.
enum class FormsRoute { Same, Off, On };
// When the change closes the transformation canvas. IfOn does so only while videoonoff is 1.
enum class FormsVideo { Never, Always, IfOn };

// One row of the table: the change to call and everything it is expected to do.
struct FormsCase {
  const char* name;
  FormsForm from, to;
  void (GameManager::*change)();
  // Height added to the old body's position to place the new one.
  float lift;
  FormsTurn turn;
  FormsRoute route;
  // ungrounded: the change clears isGrounded. nav and spawner: it hands the new body to
  // RandomPointOnNavMesh or EnemiesSpawnScript as the player's transform.
  bool ungrounded, nav, spawner;
  FormsVideo video;
  const char* event;
};

// One row for each ordered pair of different forms, 4 x 3 = 12. The rows are not symmetrical, so
// do not derive one from another: the horse takes off with a lift of 2 where robot and car use 4,
// and the robot leaves map navigation alone on taking off where car and horse switch it off.
const FormsCase kFormsCases[] = {
    {"RobotToCar", FormsForm::Robot, FormsForm::Car, &GameManager::TransformRobotToCar, 2, FormsTurn::OwnPitchRoll, FormsRoute::Same, true, true, false, FormsVideo::Always, "TransformToCar"},
    {"RobotToFlyingCar", FormsForm::Robot, FormsForm::Flying, &GameManager::TransformRobotToFlyingCar, 4, FormsTurn::OwnPitchRoll, FormsRoute::Same, true, false, false, FormsVideo::Never, "TransformToDrone"},
    {"RobotToHorse", FormsForm::Robot, FormsForm::Horse, &GameManager::TransformRobotToHorse, 2, FormsTurn::OwnPitchRoll, FormsRoute::Same, false, true, true, FormsVideo::IfOn, "TransformToPanthar"},
    {"CarToRobot", FormsForm::Car, FormsForm::Robot, &GameManager::TransformCarToRobot, 2, FormsTurn::Unchanged, FormsRoute::Same, false, true, false, FormsVideo::IfOn, "TransformToRobot"},
    {"CarToFlyingCar", FormsForm::Car, FormsForm::Flying, &GameManager::TransformCarToFlyingCar, 4, FormsTurn::HeadingOnly, FormsRoute::Off, true, false, false, FormsVideo::Never, "TransformToDrone"},
    {"CarToHorse", FormsForm::Car, FormsForm::Horse, &GameManager::TransformCarToHorse, 2, FormsTurn::Unchanged, FormsRoute::Same, false, true, true, FormsVideo::Never, "TransformToPanthar"},
    {"FlyingCarToRobot", FormsForm::Flying, FormsForm::Robot, &GameManager::TransformFlyingCarToRobot, 2, FormsTurn::HeadingOnly, FormsRoute::On, false, true, false, FormsVideo::Never, "TransformToRobot"},
    {"FlyingCarToCar", FormsForm::Flying, FormsForm::Car, &GameManager::TransformFlyingCarToCar, 2, FormsTurn::HeadingOnly, FormsRoute::On, true, true, false, FormsVideo::Never, "TransformToCar"},
    {"FlyingCarToHorse", FormsForm::Flying, FormsForm::Horse, &GameManager::TransformFlyingCarToHorse, 2, FormsTurn::OwnPitchRoll, FormsRoute::On, false, true, true, FormsVideo::Never, "TransformToPanthar"},
    {"HorseToRobot", FormsForm::Horse, FormsForm::Robot, &GameManager::TransformHorseToRobot, 2, FormsTurn::Unchanged, FormsRoute::Same, false, true, true, FormsVideo::IfOn, "TransformToRobot"},
    {"HorseToCar", FormsForm::Horse, FormsForm::Car, &GameManager::TransformHorseToCar, 2, FormsTurn::OwnPitchRoll, FormsRoute::Same, false, true, true, FormsVideo::Never, "TransformToCar"},
    {"HorseToFlyingCar", FormsForm::Horse, FormsForm::Flying, &GameManager::TransformHorseToFlyingCar, 2, FormsTurn::HeadingOnly, FormsRoute::Off, false, false, false, FormsVideo::Never, "TransformToDrone"},
};

// What belongs to one form. The flag is a copy taken at the time of the call, so a view has to be
// fetched again after a change.
struct FormsView {
  GameObject* body;
  GameObject* camera;
  GameObject* controls;
  GameObject* buttons;
  bool flag;
};

FormsView FormsViewOf(GameManager& gm, FormsForm form) {
  switch (form) {
    case FormsForm::Car: return {gm.CarPlayer.Get(), gm.CarCamera.Get(), gm.CarControls.Get(), gm.CarTransformationButtons.Get(), gm.PlayerCarMode};
    case FormsForm::Flying: return {gm.FlyingCarPlayer.Get(), gm.FlyingCarCamera.Get(), gm.FlyingCarControls.Get(), gm.FlyingCarTransformationButtons.Get(), gm.PlayerFlightMode};
    case FormsForm::Horse: return {gm.HorseModel.Get(), gm.HorseCam.Get(), gm.HorseControls.Get(), gm.PantharTransformationButtons.Get(), gm.PlayerHorseMode};
    // Robot leaves the switch for the shared return below, so that every path returns a view.
    case FormsForm::Robot: break;
  }
  return {gm.RobotPlayer.Get(), gm.RobotCamera.Get(), gm.RobotControls.Get(), gm.RobotTransformationButtons.Get(), gm.PlayerRobotMode};
}

// The change that leads from the robot to the given form. It is null for Robot, so callers must
// rule that form out before calling through it.
void (GameManager::*FormsFromRobot(FormsForm form))() {
  switch (form) {
    case FormsForm::Car: return &GameManager::TransformRobotToCar;
    case FormsForm::Flying: return &GameManager::TransformRobotToFlyingCar;
    case FormsForm::Horse: return &GameManager::TransformRobotToHorse;
    case FormsForm::Robot: break;
  }
  return nullptr;
}

void FormsExpectAngles(const Quat& rotation, Vec3 expected, const std::string& what) {
  // Compares the angle between the two rotations rather than the Euler numbers, since one rotation
  // can be written as several triples, such as -0.1 and 359.9 degrees.
  const float error = Angle(rotation, Euler(expected));
  EXPECT_LT(error, 0.5f) << what << ": " << EulerAngles(rotation).x << ", " << EulerAngles(rotation).y << ", "
                         << EulerAngles(rotation).z << " instead of " << expected.x << ", " << expected.y << ", "
                         << expected.z;
}

// Checks that a single form is active in every respect: its flag, ActivePlayer, body, camera and
// controls.
void FormsExpectOnly(GameManager& gm, FormsForm form, const std::string& what) {
  const FormsView now = FormsViewOf(gm, form);
  EXPECT_TRUE(now.flag) << what;
  // Each flag counts as 0 or 1, so a sum of 1 together with the check above means that no other
  // form's flag is set.
  EXPECT_EQ(int(gm.PlayerRobotMode) + int(gm.PlayerCarMode) + int(gm.PlayerFlightMode) + int(gm.PlayerHorseMode), 1)
      << what;
  EXPECT_EQ(gm.ActivePlayer.Get(), now.body) << what;
  for (FormsForm other : {FormsForm::Robot, FormsForm::Car, FormsForm::Flying, FormsForm::Horse}) {
    const FormsView v = FormsViewOf(gm, other);
    const bool mine = other == form;
    EXPECT_EQ(v.body->ActiveSelf(), mine) << what << " body " << int(other);
    EXPECT_EQ(v.camera->ActiveSelf(), mine) << what << " camera " << int(other);
    EXPECT_EQ(v.controls->ActiveSelf(), mine) << what << " controls " << int(other);
  }
}

// With any false all four button groups must be hidden, and shown_form no longer matters.
void FormsExpectGroups(GameManager& gm, FormsForm shown_form, bool any, const std::string& what) {
  for (FormsForm f : {FormsForm::Robot, FormsForm::Car, FormsForm::Flying, FormsForm::Horse})
    EXPECT_EQ(FormsViewOf(gm, f).buttons->ActiveSelf(), any && f == shown_form) << what << " group " << int(f);
}

// The parameter pairs a table row with a videoonoff value.
class GameManagerFormsTable : public ::testing::TestWithParam<std::tuple<FormsCase, int>> {};

TEST_P(GameManagerFormsTable, ChangeFollowsItsRow) {
  const FormsCase& c = std::get<0>(GetParam());
  const int videoonoff = std::get<1>(GetParam());
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  GameObject& canvas = game.world.Create("CanvasTransformation");
  gm.CanvasTransformation = canvas.GetRef();
  game.world.StepSeconds(2.1);  // the point sampler hangs itself on the robot
  // The game starts as the robot, so other starting forms are reached by a real change first. The
  // 2.6 s outlast the button cooldown, so its buttons are back before the tested change.
  if (c.from != FormsForm::Robot) {
    (gm.*FormsFromRobot(c.from))();
    game.world.StepSeconds(2.6);
  }
  // Stops here if the starting form was not reached, as the later checks would then blame the
  // wrong change.
  ASSERT_TRUE(FormsViewOf(gm, c.from).flag);
  FormsExpectGroups(gm, c.from, true, "before");

  GameObject& old_body = *FormsViewOf(gm, c.from).body;
  GameObject& new_body = *FormsViewOf(gm, c.to).body;
  // The two bodies get clearly different rotations, so that the three turn rules give three
  // different results.
  old_body.GetTransform().SetRotation(Euler(0.0f, 40.0f, 0.0f));
  new_body.GetTransform().SetRotation(Euler(10.0f, 200.0f, 5.0f));
  const Vec3 old_position = old_body.GetTransform().Position();
  // Starts at the opposite of what the row should set: false for On rows, true for Off rows. Same
  // rows start at true and must stay there.
  gm.MapNavigationActive = c.route != FormsRoute::On;
  PlayerIsGroundedCheck::Instance->isGrounded = true;
  // Both references are emptied, so a value found afterwards can only come from the tested change,
  // and rows without it must still find null.
  RandomPointOnNavMesh::Instance->playerTransform.Reset();
  EnemiesSpawnScript::Instance->playerTransform.Reset();
  gm.videoonoff = videoonoff;
  canvas.SetActive(true);
  gm.isVideoPlaying = true;
  // Taken just before the change, because reaching the starting form may already have sent events.
  const int events = game.AnalyticsCount(c.event);

  (gm.*c.change)();

  const Transform& placed = new_body.GetTransform();
  // Checked before any frame runs, so neither gravity nor driving has moved the body away from
  // where the change put it.
  EXPECT_LT(Distance(placed.Position(), old_position + Vec3(0.0f, c.lift, 0.0f)), 1e-3f);
  switch (c.turn) {
    case FormsTurn::OwnPitchRoll: FormsExpectAngles(placed.Rotation(), {10.0f, 40.0f, 5.0f}, "own pitch and roll"); break;
    case FormsTurn::HeadingOnly: FormsExpectAngles(placed.Rotation(), {0.0f, 40.0f, 0.0f}, "heading only"); break;
    case FormsTurn::Unchanged: FormsExpectAngles(placed.Rotation(), {10.0f, 200.0f, 5.0f}, "unchanged"); break;
  }
  // A Same row expects true because that is the value set up above.
  EXPECT_EQ(gm.MapNavigationActive, c.route == FormsRoute::Same ? true : c.route == FormsRoute::On);
  EXPECT_EQ(PlayerIsGroundedCheck::Instance->isGrounded, !c.ungrounded);
  EXPECT_EQ(RandomPointOnNavMesh::Instance->playerTransform.Get(), c.nav ? &new_body : nullptr);
  EXPECT_EQ(EnemiesSpawnScript::Instance->playerTransform.Get(), c.spawner ? &new_body : nullptr);
  EXPECT_EQ(game.AnalyticsCount(c.event), events + 1);
  FormsExpectOnly(gm, c.to, "after");
  FormsExpectGroups(gm, c.to, false, "during the cooldown");
  // The flight component must be enabled in the flying form and disabled in every other one.
  if (FlightSystem* flight = gm.FlyingCarPlayer->GetComponent<FlightSystem>()) {
    EXPECT_EQ(flight->Enabled(), c.to == FormsForm::Flying);
  }

  // The canvas is checked a frame later than the rest, so its closing need not happen inside the
  // change.
  game.world.Step();
  // With videoonoff at 0 an IfOn row must leave the canvas open, and with 1 it must close it.
  // Always and Never rows give the same answer for both values.
  const bool closes = c.video == FormsVideo::Always || (c.video == FormsVideo::IfOn && videoonoff == 1);
  EXPECT_EQ(canvas.ActiveSelf(), !closes);
  EXPECT_EQ(gm.isVideoPlaying, !closes);

  // Brackets the 2.5 s cooldown: at about 2.3 s the buttons must still be hidden, and at about 2.6
  // s only the new form's group is shown.
  game.world.StepSeconds(2.3);
  FormsExpectGroups(gm, c.to, false, "at 2.3 s");
  game.world.StepSeconds(0.3);
  FormsExpectGroups(gm, c.to, true, "after the cooldown");
  FormsExpectOnly(gm, c.to, "after the cooldown");
}

// Twelve rows with two video settings each give 24 tests.
INSTANTIATE_TEST_SUITE_P(Changes, GameManagerFormsTable,
                         ::testing::Combine(::testing::ValuesIn(kFormsCases), ::testing::Values(0, 1)),
                         [](const auto& info) {
                           // GoogleTest needs unique names made of letters, digits and
                           // underscores, hence names such as RobotToCar_video0.
                           return std::string(std::get<0>(info.param).name) + "_video" +
                                  std::to_string(std::get<1>(info.param));
                         });

// The first change comes at 0 s and the second at 1 s. The check at 3 s lies after the first
// cooldown's end at 2.5 s and before the second's at 3.5 s, so a group showing there comes from a
// timer that was not cancelled. At 3.6 s the horse's group must be up.
TEST(GameManagerFormsTest, ASecondChangeInsideTheCooldownCancelsTheFirstGroup) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  for (auto first : {&GameManager::TransformRobotToCar, &GameManager::TransformRobotToFlyingCar}) {
    (gm.*first)();
    game.world.StepSeconds(1.0);
    // In the second round this is called from the flying form, and the horse's group is still
    // expected.
    gm.TransformCarToHorse();  // from code, while every group is hidden
    game.world.StepSeconds(2.0);
    // The first change's group would have come back at 2.5 s.
    EXPECT_FALSE(gm.CarTransformationButtons->ActiveSelf());
    EXPECT_FALSE(gm.FlyingCarTransformationButtons->ActiveSelf());
    EXPECT_FALSE(gm.PantharTransformationButtons->ActiveSelf());
    game.world.StepSeconds(0.6);
    EXPECT_TRUE(gm.PantharTransformationButtons->ActiveSelf());
    EXPECT_FALSE(gm.CarTransformationButtons->ActiveSelf());
    EXPECT_FALSE(gm.FlyingCarTransformationButtons->ActiveSelf());
    gm.TransformHorseToRobot();
    // Lets this cooldown run out too, so the next round starts as a settled robot.
    game.world.StepSeconds(2.6);
  }
}

TEST(GameManagerFormsTest, KeysPressOnlyTheButtonsOnScreen) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.videoonoff = 0;  // the changes follow the keys at once
  InputRegistry& input = game.engine().Input();
  // The button is held for one frame and released for another, so the next tap counts as a new
  // press.
  auto tap = [&](const char* name) {
    input.SetButton(name, true);
    game.world.Step();
    input.SetButton(name, false);
    game.world.Step();
  };
  tap("ToCar");
  EXPECT_TRUE(gm.PlayerCarMode);
  game.world.StepSeconds(1.0);
  tap("ToRobot");  // inside the cooldown: no group is on screen
  EXPECT_TRUE(gm.PlayerCarMode);
  // Together with the second before it this passes the 2.5 s cooldown, so the car's group is on
  // screen again.
  game.world.StepSeconds(1.6);
  tap("ToCar");  // the car group holds no change to the car
  EXPECT_TRUE(gm.PlayerCarMode);
  tap("ToHorse");
  EXPECT_TRUE(gm.PlayerHorseMode);
  // Exactly one event for each change shows that the two ignored taps did not start a change.
  EXPECT_EQ(game.AnalyticsCount("TransformToCar"), 1);
  EXPECT_EQ(game.AnalyticsCount("TransformToPanthar"), 1);
}

TEST(GameManagerFormsTest, CrosshairReturnsWithTheRobotOnlyWithAGun) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  GameObject& crosshair = game.world.Create("Crosshair");
  gm.Crosshair = crosshair.GetRef();
  // 0 stands for no gun here. The second half uses 2 and goes by way of the horse, so both ways
  // back to the robot's form are covered.
  gm.CurrentGun = 0;
  gm.TransformRobotToCar();
  EXPECT_FALSE(crosshair.ActiveSelf());
  gm.TransformCarToRobot();
  EXPECT_FALSE(crosshair.ActiveSelf());
  gm.CurrentGun = 2;
  gm.TransformRobotToHorse();
  // Leaving the robot's form hides the crosshair even when a gun is held.
  EXPECT_FALSE(crosshair.ActiveSelf());
  gm.TransformHorseToRobot();
  EXPECT_TRUE(crosshair.ActiveSelf());
}

TEST(GameManagerFormsTest, ParkingActsOnlyInCarFormAndFreesTheCarAgain) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  GameObject& stop = game.world.Create("CarStopCollider");
  stop.SetActive(false);
  gm.CarStopCollider = stop.GetRef();
  RigidBody& body = *gm.CarPlayer->GetComponent<RigidBody>();
  VehicleController& car = *gm.CarPlayer->GetComponent<VehicleController>();

  // Outside the car form the call must do nothing, neither raising the stop collider nor freezing
  // the car.
  gm.MakeRigidBodyOnOff(true);  // robot form
  EXPECT_FALSE(stop.ActiveSelf());
  EXPECT_FALSE(body.IsKinematic());

  gm.TransformRobotToCar();
  game.world.StepSeconds(1.0);
  gm.MakeRigidBodyOnOff(true);
  EXPECT_TRUE(stop.ActiveSelf());
  // A kinematic body ignores forces, which is what holds the parked car in place.
  EXPECT_TRUE(body.IsKinematic());
  EXPECT_EQ(car.maxEngineSoundVolume, 0.0f);
  EXPECT_EQ(car.engineRPM, 0.0f);
  gm.MakeRigidBodyOnOff(false);
  EXPECT_FALSE(stop.ActiveSelf());
  EXPECT_FALSE(body.IsKinematic());
  // Freeing the car has to bring the engine sound back too, since parking set its volume to 0.
  EXPECT_FLOAT_EQ(car.maxEngineSoundVolume, 0.4f);
}

TEST(GameManagerFormsTest, TutorialVariantsChangeTheVisibleFormOnly) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  gm.TutorialActive = true;
  gm.TransformRobotToCarTutorial();
  EXPECT_TRUE(gm.CarPlayer->ActiveSelf());
  EXPECT_FALSE(gm.RobotPlayer->ActiveSelf());
  EXPECT_TRUE(gm.CarCamera->ActiveSelf());
  EXPECT_FALSE(gm.CarControls->ActiveSelf());  // the tutorial shows no car controls
  // The visible body is the car, but the mode flag and ActivePlayer stay with the robot. Code that
  // asks for the current form during the tutorial therefore still gets the robot.
  EXPECT_TRUE(gm.PlayerRobotMode);
  EXPECT_EQ(gm.ActivePlayer.Get(), gm.RobotPlayer.Get());

  gm.TransformCarToFlyingCarTutorial();
  EXPECT_TRUE(gm.FlyingCarPlayer->GetComponent<FlightSystem>()->Enabled());
  EXPECT_TRUE(gm.FlyingCarControls->ActiveSelf());
  EXPECT_EQ(gm.TransformationParticlesPosNew, Vec3(0.0f, 2.0f, 0.0f));
  // The particles are placed at the flying car plus the offset checked above, 2 units over its
  // root.
  EXPECT_LT(Distance(gm.TransformationParticles->GetTransform().Position(),
                     gm.FlyingCarPlayer->GetTransform().Position() + Vec3(0.0f, 2.0f, 0.0f)),
            1e-3f);

  gm.TransformFlyingCarToRobotTutorial();
  EXPECT_FALSE(gm.FlyingCarPlayer->GetComponent<FlightSystem>()->Enabled());
  EXPECT_TRUE(gm.RobotPlayer->ActiveSelf());
  EXPECT_EQ(gm.ActivePlayer.Get(), gm.RobotPlayer.Get());
  // The three counts are added up, so a single event from any of the tutorial changes breaks the
  // zero.
  EXPECT_EQ(game.AnalyticsCount("TransformToCar") + game.AnalyticsCount("TransformToDrone") +
                game.AnalyticsCount("TransformToRobot"),
            0);
  game.world.StepSeconds(1.1);
  // Within 1.1 s the particles must have hidden themselves and gone back to the origin, ready for
  // the next change.
  EXPECT_FALSE(gm.TransformationParticles->ActiveSelf());
  EXPECT_EQ(gm.TransformationParticles->GetTransform().Position(), Vec3(0.0f));
}

TEST(GameManagerFormsTest, ReferenceCheckNamesEachMissingReferenceOnce) {
  test::GameplayWorld game;
  // The scene is registered again before Start, and the references are taken out inside its
  // builder, so the manager starts without them.
  game.engine().RegisterScene(test::GameplayWorld::kGameplay, "Gameplay", [](Scene& scene) {
    BuildGameplaySceneWith(scene, test::FlatGround());
    GameManager* gm = scene.GetEngine().FindFirst<GameManager>(true);
    gm->HorseCam.Reset();
    gm->PantharTransformationButtons.Reset();
  });
  GameManager& gm = game.Start();
  EXPECT_EQ(game.world.log.Count("the form changes need HorseCam"), 1);
  EXPECT_EQ(game.world.log.Count("the form changes need PantharTransformationButtons"), 1);
  // The shorter fragment matches both messages above, so a total of 2 means that no other
  // reference was reported.
  EXPECT_EQ(game.world.log.Count("the form changes need"), 2);
  // The changes still run; only the missing steps are skipped.
  gm.TransformRobotToHorse();
  EXPECT_TRUE(gm.PlayerHorseMode);
  gm.TransformHorseToRobot();
  EXPECT_TRUE(gm.PlayerRobotMode);
}

}  // namespace
}  // namespace mc
