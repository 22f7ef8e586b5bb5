// The minimap and the big map on the gameplay scene: the marker and camera following the robot, the time
// stop, the panels and fades, the zoom clamp, the map key, and a new scene's own map after a reload.
#include "core/GameUI.h"

#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// The tests start the gameplay world, move or change the player, step the world, and compare the
// map's marker, cameras and panels with the result. They reach the map through the statics
// GameUI::Instance and GameUI::instPlayerIcon, which are read after the start and some steps.
// Directions are compared with the helper here, which takes the shorter way round the circle: 359
// and 1 differ by 358, and the smaller of 358 and 2 is 2.
float GameUIYawGap(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

TEST(GameUITest, TheMarkerAndTheMinimapCameraFollowTheRobotAndItsCamera) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  game.world.Step(2);
  GameUI* maps = GameUI::Instance.Get();
  ASSERT_NE(maps, nullptr);
  GameObject* marker = GameUI::instPlayerIcon.Get();
  ASSERT_NE(marker, nullptr);
  Transform& robot = gm.ActivePlayer->GetTransform();
  // The robot is put away from the origin and turned, so a marker left at a default position or
  // yaw cannot pass. The map catches up in the step that follows.
  robot.SetPositionAndRotation({12.0f, 0.0f, -7.0f}, Euler(0.0f, 70.0f, 0.0f));
  game.world.Step();

  // Marker and camera heights are measured from the map plane, not from the robot, so the robot's
  // own height plays no part in them.
  const float plane = maps->mapUI.mapPlane->Position().y;
  const Vec3 m = marker->GetTransform().Position();
  EXPECT_NEAR(m.x, robot.Position().x, 1e-3f);
  EXPECT_NEAR(m.z, robot.Position().z, 1e-3f);
  EXPECT_NEAR(m.y, plane + GameUI::kMarkerHeight, 1e-3f);
  EXPECT_LT(GameUIYawGap(marker->GetTransform().EulerAngles().y, robot.EulerAngles().y), 0.5f);

  const Transform& view = maps->mapUI.miniMapView->GetTransform();
  EXPECT_NEAR(view.Position().x, robot.Position().x, 1e-3f);
  EXPECT_NEAR(view.Position().z, robot.Position().z, 1e-3f);
  EXPECT_NEAR(view.Position().y, plane + maps->miniMapCamHeight, 1e-3f);
  EXPECT_NEAR(Dot(view.Forward(), Vec3(0.0f, -1.0f, 0.0f)), 1.0f, 1e-4f);  // straight down
  // The expected yaw is the robot camera's plus half a turn. That sum can pass 360, which the gap
  // helper folds back.
  EXPECT_LT(GameUIYawGap(view.EulerAngles().y, gm.RobotCamera->GetTransform().EulerAngles().y + 180.0f), 0.5f);
}

TEST(GameUITest, AfterEachFormChangeTheMarkerAndCameraFollowTheNewFormAndItsCamera) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  game.world.Step(2);
  GameUI& maps = *GameUI::Instance.Get();
  struct Change {
    void (GameManager::*to)();
    // Points at the manager's own reference, so the camera is looked up after the change has run
    // and not when the table is built.
    const Ref<GameObject>* camera;
  };
  // The order matters: each change starts from the form the one before it left, going robot, car,
  // flying car, horse and back to robot.
  for (const Change& c : {Change{&GameManager::TransformRobotToCar, &gm.CarCamera},
                          Change{&GameManager::TransformCarToFlyingCar, &gm.FlyingCarCamera},
                          Change{&GameManager::TransformFlyingCarToHorse, &gm.HorseCam},
                          Change{&GameManager::TransformHorseToRobot, &gm.RobotCamera}}) {
    (gm.*c.to)();
    game.world.Step(3);
    GameObject* form = gm.ActivePlayer.Get();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(*c.camera);
    EXPECT_EQ(maps.player.Get(), &form->GetTransform()) << form->Name();
    EXPECT_EQ(maps.camera.Get(), &(*c.camera)->GetTransform()) << form->Name();
    const Vec3 m = GameUI::instPlayerIcon->GetTransform().Position();
    EXPECT_NEAR(m.x, form->GetTransform().Position().x, 0.5f) << form->Name();
    EXPECT_NEAR(m.z, form->GetTransform().Position().z, 0.5f) << form->Name();
  }
}

TEST(GameUITest, TheMapKeyOpensTheBigMapWhichStopsTimeHidesTheControlsAndClampsItsZoom) {
  test::GameplayWorld game;
  game.Start();
  game.world.Step(2);
  GameUI& maps = *GameUI::Instance.Get();
  GameObject& faded = game.engine().CreateObject("FadedCanvas");
  CanvasGroup& group = faded.AddComponent<CanvasGroup>();
  // Added before the map opens, because opening is what fades the canvases in this list. The test
  // then reads the alpha, 0 while the map is up and 1 again after it closes.
  maps.canvasesToDisable.push_back(RefOf(group));
  EXPECT_EQ(std::get<std::string>(game.State("map")), "mini");

  // Held for one step and released for the next, which makes one press and leaves the key ready to
  // be pressed again.
  game.engine().Input().SetButton("Map", true);
  game.world.Step();
  game.engine().Input().SetButton("Map", false);
  game.world.Step();
  EXPECT_EQ(std::get<std::string>(game.State("map")), "big");
  EXPECT_TRUE(game.Shown("BigMap"));
  EXPECT_FALSE(game.Shown("MiniMapSmallCanvas"));
  EXPECT_FALSE(game.Shown("AllControls"));
  EXPECT_FALSE(game.Shown("PlayerInterface"));
  EXPECT_FALSE(game.Shown("IndicatorCanvas"));
  EXPECT_TRUE(game.Shown("BigMapCamera"));
  EXPECT_TRUE(game.Shown("PlayerOutline"));
  EXPECT_EQ(group.Alpha(), 0.0f);
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 0.0f);

  Camera& big = *maps.mapUI.bigMapView.Get();
  // Both requests lie far outside the range, so -1000 must end at the minimum and 5000 at the
  // maximum. The camera's size is read after a step.
  maps.MapSize(-1000.0f);
  game.world.Step();
  EXPECT_FLOAT_EQ(big.OrthographicSize(), GameUI::kBigMapSizeMin);
  maps.MapSize(5000.0f);
  game.world.Step();
  EXPECT_FLOAT_EQ(big.OrthographicSize(), GameUI::kBigMapSizeMax);

  // The time scale is still 0 here, so this press also shows that the key works while game time
  // stands still.
  game.engine().Input().SetButton("Map", true);
  game.world.Step();
  game.engine().Input().SetButton("Map", false);
  game.world.Step();
  EXPECT_EQ(std::get<std::string>(game.State("map")), "mini");
  EXPECT_TRUE(game.Shown("MiniMapSmallCanvas"));
  EXPECT_TRUE(game.Shown("AllControls"));
  EXPECT_FALSE(game.Shown("BigMapCamera"));
  EXPECT_EQ(group.Alpha(), 1.0f);
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 1.0f);
}

TEST(GameUITest, AReloadedSceneKeepsItsOwnMinimap) {
  test::GameplayWorld game;
  game.Start();
  game.world.Step(2);
  // The statics outlive the scene, so after the second load they must lead to a map and a marker
  // again and not stay empty.
  game.engine().LoadScene(test::GameplayWorld::kGameplay);
  game.world.Step(2);
  GameUI* second = GameUI::Instance.Get();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(game.Shown("MiniMapSmallCanvas"));
  EXPECT_NE(GameUI::instPlayerIcon.Get(), nullptr);
}

}  // namespace
}  // namespace mc
