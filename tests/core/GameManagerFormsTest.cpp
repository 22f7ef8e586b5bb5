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

enum class Form { Robot, Car, Flying, Horse };
enum class Turn { OwnPitchRoll, HeadingOnly, Unchanged };
enum class Route { Same, Off, On };
enum class Video { Never, Always, IfOn };

struct FormsCase {
  const char* name;
  Form from, to;
  void (GameManager::*change)();
  float lift;
  Turn turn;
  Route route;
  bool ungrounded, nav, spawner;
  Video video;
  const char* event;
};

const FormsCase kFormsCases[] = {
    {"RobotToCar", Form::Robot, Form::Car, &GameManager::TransformRobotToCar, 2, Turn::OwnPitchRoll, Route::Same, true, true, false, Video::Always, "TransformToCar"},
    {"RobotToFlyingCar", Form::Robot, Form::Flying, &GameManager::TransformRobotToFlyingCar, 4, Turn::OwnPitchRoll, Route::Same, true, false, false, Video::Never, "TransformToDrone"},
    {"RobotToHorse", Form::Robot, Form::Horse, &GameManager::TransformRobotToHorse, 2, Turn::OwnPitchRoll, Route::Same, false, true, true, Video::IfOn, "TransformToPanthar"},
    {"CarToRobot", Form::Car, Form::Robot, &GameManager::TransformCarToRobot, 2, Turn::Unchanged, Route::Same, false, true, false, Video::IfOn, "TransformToRobot"},
    {"CarToFlyingCar", Form::Car, Form::Flying, &GameManager::TransformCarToFlyingCar, 4, Turn::HeadingOnly, Route::Off, true, false, false, Video::Never, "TransformToDrone"},
    {"CarToHorse", Form::Car, Form::Horse, &GameManager::TransformCarToHorse, 2, Turn::Unchanged, Route::Same, false, true, true, Video::Never, "TransformToPanthar"},
    {"FlyingCarToRobot", Form::Flying, Form::Robot, &GameManager::TransformFlyingCarToRobot, 2, Turn::HeadingOnly, Route::On, false, true, false, Video::Never, "TransformToRobot"},
    {"FlyingCarToCar", Form::Flying, Form::Car, &GameManager::TransformFlyingCarToCar, 2, Turn::HeadingOnly, Route::On, true, true, false, Video::Never, "TransformToCar"},
    {"FlyingCarToHorse", Form::Flying, Form::Horse, &GameManager::TransformFlyingCarToHorse, 2, Turn::OwnPitchRoll, Route::On, false, true, true, Video::Never, "TransformToPanthar"},
    {"HorseToRobot", Form::Horse, Form::Robot, &GameManager::TransformHorseToRobot, 2, Turn::Unchanged, Route::Same, false, true, true, Video::IfOn, "TransformToRobot"},
    {"HorseToCar", Form::Horse, Form::Car, &GameManager::TransformHorseToCar, 2, Turn::OwnPitchRoll, Route::Same, false, true, true, Video::Never, "TransformToCar"},
    {"HorseToFlyingCar", Form::Horse, Form::Flying, &GameManager::TransformHorseToFlyingCar, 2, Turn::HeadingOnly, Route::Off, false, false, false, Video::Never, "TransformToDrone"},
};

struct FormsView {
  GameObject* body;
  GameObject* camera;
  GameObject* controls;
  GameObject* buttons;
  bool flag;
};

FormsView ViewOf(GameManager& gm, Form form) {
  switch (form) {
    case Form::Car: return {gm.CarPlayer.Get(), gm.CarCamera.Get(), gm.CarControls.Get(), gm.CarTransformationButtons.Get(), gm.PlayerCarMode};
    case Form::Flying: return {gm.FlyingCarPlayer.Get(), gm.FlyingCarCamera.Get(), gm.FlyingCarControls.Get(), gm.FlyingCarTransformationButtons.Get(), gm.PlayerFlightMode};
    case Form::Horse: return {gm.HorseModel.Get(), gm.HorseCam.Get(), gm.HorseControls.Get(), gm.PantharTransformationButtons.Get(), gm.PlayerHorseMode};
    case Form::Robot: break;
  }
  return {gm.RobotPlayer.Get(), gm.RobotCamera.Get(), gm.RobotControls.Get(), gm.RobotTransformationButtons.Get(), gm.PlayerRobotMode};
}

void (GameManager::*FromRobot(Form form))() {
  switch (form) {
    case Form::Car: return &GameManager::TransformRobotToCar;
    case Form::Flying: return &GameManager::TransformRobotToFlyingCar;
    case Form::Horse: return &GameManager::TransformRobotToHorse;
    case Form::Robot: break;
  }
  return nullptr;
}

float FormsAngle(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  return a < 0.0f ? a + 360.0f : a;
}

void ExpectAngles(const Quat& rotation, Vec3 expected, const std::string& what) {
  const float error = Angle(rotation, Euler(expected));
  EXPECT_LT(error, 0.5f) << what << ": " << EulerAngles(rotation).x << ", " << EulerAngles(rotation).y << ", "
                         << EulerAngles(rotation).z << " instead of " << expected.x << ", " << expected.y << ", "
                         << expected.z;
}

void ExpectOnlyForm(GameManager& gm, Form form, const std::string& what) {
  const FormsView now = ViewOf(gm, form);
  EXPECT_TRUE(now.flag) << what;
  EXPECT_EQ(int(gm.PlayerRobotMode) + int(gm.PlayerCarMode) + int(gm.PlayerFlightMode) + int(gm.PlayerHorseMode), 1)
      << what;
  EXPECT_EQ(gm.ActivePlayer.Get(), now.body) << what;
  for (Form other : {Form::Robot, Form::Car, Form::Flying, Form::Horse}) {
    const FormsView v = ViewOf(gm, other);
    const bool mine = other == form;
    EXPECT_EQ(v.body->ActiveSelf(), mine) << what << " body " << int(other);
    EXPECT_EQ(v.camera->ActiveSelf(), mine) << what << " camera " << int(other);
    EXPECT_EQ(v.controls->ActiveSelf(), mine) << what << " controls " << int(other);
  }
}

void ExpectGroupsShown(GameManager& gm, Form shown_form, bool any, const std::string& what) {
  for (Form f : {Form::Robot, Form::Car, Form::Flying, Form::Horse})
    EXPECT_EQ(ViewOf(gm, f).buttons->ActiveSelf(), any && f == shown_form) << what << " group " << int(f);
}

class GameManagerFormsTable : public ::testing::TestWithParam<std::tuple<FormsCase, int>> {};

TEST_P(GameManagerFormsTable, ChangeFollowsItsRow) {
  const FormsCase& c = std::get<0>(GetParam());
  const int videoonoff = std::get<1>(GetParam());
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  GameObject& canvas = game.world.Create("CanvasTransformation");
  gm.CanvasTransformation = canvas.GetRef();
  game.world.StepSeconds(2.1);  // the point sampler hangs itself on the robot
  if (c.from != Form::Robot) {
    (gm.*FromRobot(c.from))();
    game.world.StepSeconds(2.6);
  }
  ASSERT_TRUE(ViewOf(gm, c.from).flag);
  ExpectGroupsShown(gm, c.from, true, "before");

  GameObject& old_body = *ViewOf(gm, c.from).body;
  GameObject& new_body = *ViewOf(gm, c.to).body;
  old_body.GetTransform().SetRotation(Euler(0.0f, 40.0f, 0.0f));
  new_body.GetTransform().SetRotation(Euler(10.0f, 200.0f, 5.0f));
  const Vec3 old_position = old_body.GetTransform().Position();
  gm.MapNavigationActive = c.route != Route::On;
  PlayerIsGroundedCheck::Instance->isGrounded = true;
  RandomPointOnNavMesh::Instance->playerTransform.Reset();
  EnemiesSpawnScript::Instance->playerTransform.Reset();
  gm.videoonoff = videoonoff;
  canvas.SetActive(true);
  gm.isVideoPlaying = true;
  const int events = game.AnalyticsCount(c.event);

  (gm.*c.change)();

  const Transform& placed = new_body.GetTransform();
  EXPECT_LT(Distance(placed.Position(), old_position + Vec3(0.0f, c.lift, 0.0f)), 1e-3f);
  switch (c.turn) {
    case Turn::OwnPitchRoll: ExpectAngles(placed.Rotation(), {10.0f, 40.0f, 5.0f}, "own pitch and roll"); break;
    case Turn::HeadingOnly: ExpectAngles(placed.Rotation(), {0.0f, 40.0f, 0.0f}, "heading only"); break;
    case Turn::Unchanged: ExpectAngles(placed.Rotation(), {10.0f, 200.0f, 5.0f}, "unchanged"); break;
  }
  EXPECT_EQ(gm.MapNavigationActive, c.route == Route::Same ? true : c.route == Route::On);
  EXPECT_EQ(PlayerIsGroundedCheck::Instance->isGrounded, !c.ungrounded);
  EXPECT_EQ(RandomPointOnNavMesh::Instance->playerTransform.Get(), c.nav ? &new_body : nullptr);
  EXPECT_EQ(EnemiesSpawnScript::Instance->playerTransform.Get(), c.spawner ? &new_body : nullptr);
  EXPECT_EQ(game.AnalyticsCount(c.event), events + 1);
  ExpectOnlyForm(gm, c.to, "after");
  ExpectGroupsShown(gm, c.to, false, "during the cooldown");
  if (FlightSystem* flight = gm.FlyingCarPlayer->GetComponent<FlightSystem>())
    EXPECT_EQ(flight->Enabled(), c.to == Form::Flying);

  game.world.Step();
  const bool closes = c.video == Video::Always || (c.video == Video::IfOn && videoonoff == 1);
  EXPECT_EQ(canvas.ActiveSelf(), !closes);
  EXPECT_EQ(gm.isVideoPlaying, !closes);

  game.world.StepSeconds(2.3);
  ExpectGroupsShown(gm, c.to, false, "at 2.3 s");
  game.world.StepSeconds(0.3);
  ExpectGroupsShown(gm, c.to, true, "after the cooldown");
  ExpectOnlyForm(gm, c.to, "after the cooldown");
}

INSTANTIATE_TEST_SUITE_P(Changes, GameManagerFormsTable,
                         ::testing::Combine(::testing::ValuesIn(kFormsCases), ::testing::Values(0, 1)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_video" +
                                  std::to_string(std::get<1>(info.param));
                         });

TEST(GameManagerFormsTest, ASecondChangeInsideTheCooldownCancelsTheFirstGroup) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  for (auto first : {&GameManager::TransformRobotToCar, &GameManager::TransformRobotToFlyingCar}) {
    (gm.*first)();
    game.world.StepSeconds(1.0);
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
    game.world.StepSeconds(2.6);
  }
}

TEST(GameManagerFormsTest, KeysPressOnlyTheButtonsOnScreen) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  InputRegistry& input = game.engine().Input();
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
  game.world.StepSeconds(1.6);
  tap("ToCar");  // the car group holds no change to the car
  EXPECT_TRUE(gm.PlayerCarMode);
  tap("ToHorse");
  EXPECT_TRUE(gm.PlayerHorseMode);
  EXPECT_EQ(game.AnalyticsCount("TransformToCar"), 1);
  EXPECT_EQ(game.AnalyticsCount("TransformToPanthar"), 1);
}

TEST(GameManagerFormsTest, CrosshairReturnsWithTheRobotOnlyWithAGun) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  GameObject& crosshair = game.world.Create("Crosshair");
  gm.Crosshair = crosshair.GetRef();
  gm.CurrentGun = 0;
  gm.TransformRobotToCar();
  EXPECT_FALSE(crosshair.ActiveSelf());
  gm.TransformCarToRobot();
  EXPECT_FALSE(crosshair.ActiveSelf());
  gm.CurrentGun = 2;
  gm.TransformRobotToHorse();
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

  gm.MakeRigidBodyOnOff(true);  // robot form
  EXPECT_FALSE(stop.ActiveSelf());
  EXPECT_FALSE(body.IsKinematic());

  gm.TransformRobotToCar();
  game.world.StepSeconds(1.0);
  gm.MakeRigidBodyOnOff(true);
  EXPECT_TRUE(stop.ActiveSelf());
  EXPECT_TRUE(body.IsKinematic());
  EXPECT_EQ(car.maxEngineSoundVolume, 0.0f);
  EXPECT_EQ(car.engineRPM, 0.0f);
  gm.MakeRigidBodyOnOff(false);
  EXPECT_FALSE(stop.ActiveSelf());
  EXPECT_FALSE(body.IsKinematic());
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
  EXPECT_TRUE(gm.PlayerRobotMode);
  EXPECT_EQ(gm.ActivePlayer.Get(), gm.RobotPlayer.Get());

  gm.TransformCarToFlyingCarTutorial();
  EXPECT_TRUE(gm.FlyingCarPlayer->GetComponent<FlightSystem>()->Enabled());
  EXPECT_TRUE(gm.FlyingCarControls->ActiveSelf());
  EXPECT_EQ(gm.TransformationParticlesPosNew, Vec3(0.0f, 2.0f, 0.0f));
  EXPECT_LT(Distance(gm.TransformationParticles->GetTransform().Position(),
                     gm.FlyingCarPlayer->GetTransform().Position() + Vec3(0.0f, 2.0f, 0.0f)),
            1e-3f);

  gm.TransformFlyingCarToRobotTutorial();
  EXPECT_FALSE(gm.FlyingCarPlayer->GetComponent<FlightSystem>()->Enabled());
  EXPECT_TRUE(gm.RobotPlayer->ActiveSelf());
  EXPECT_EQ(gm.ActivePlayer.Get(), gm.RobotPlayer.Get());
  EXPECT_EQ(game.AnalyticsCount("TransformToCar") + game.AnalyticsCount("TransformToDrone") +
                game.AnalyticsCount("TransformToRobot"),
            0);
  game.world.StepSeconds(1.1);
  EXPECT_FALSE(gm.TransformationParticles->ActiveSelf());
  EXPECT_EQ(gm.TransformationParticles->GetTransform().Position(), Vec3(0.0f));
}

TEST(GameManagerFormsTest, ReferenceCheckNamesEachMissingReferenceOnce) {
  test::GameplayWorld game;
  game.engine().RegisterScene(test::GameplayWorld::kGameplay, "Gameplay", [](Scene& scene) {
    BuildGameplaySceneWith(scene, test::FlatGround());
    GameManager* gm = scene.GetEngine().FindFirst<GameManager>(true);
    gm->HorseCam.Reset();
    gm->PantharTransformationButtons.Reset();
  });
  GameManager& gm = game.Start();
  EXPECT_EQ(game.world.log.Count("the form changes need HorseCam"), 1);
  EXPECT_EQ(game.world.log.Count("the form changes need PantharTransformationButtons"), 1);
  EXPECT_EQ(game.world.log.Count("the form changes need"), 2);
  // The changes still run; only the missing steps are skipped.
  gm.TransformRobotToHorse();
  EXPECT_TRUE(gm.PlayerHorseMode);
  gm.TransformHorseToRobot();
  EXPECT_TRUE(gm.PlayerRobotMode);
}

}  // namespace
}  // namespace mc
