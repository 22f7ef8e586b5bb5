// The gameplay scene as built for a run: city, player robot, camera, HUD, screens, loader and services.
#include "content/GameplayScene.h"

#include <gtest/gtest.h>

#include "frontend/QuenvaryDataManager.h"
#include "frontend/SoundManager.h"
#include "frontend/SplashScript.h"
#include "platform/input/InputRegistry.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/FbAnalytics.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

// The city the game plays in, made smaller to keep the test quick; its layout rules are the same.
GameplaySceneOptions SmallCity() {
  // `ground` stays unset here, unlike in FlatGround(), so the scene builds the city from these
  // settings instead of the flat square.
  GameplaySceneOptions options;
  options.city.blocks_x = 2;
  options.city.blocks_z = 2;
  return options;
}

// The layout the city builder makes for these settings, built in a world of its own.
CityLayout CityLayoutFor(const CitySettings& settings) {
  // The layout is filled through the captured reference while LoadScene runs, so it may be read
  // only after that call. It is returned by value and outlives this world. Comparing it with the
  // game's own city relies on BuildCity giving equal layouts for equal settings.
  test::HeadlessWorld world;
  CityLayout layout;
  world.engine.RegisterScene(0, "City", [&](Scene& scene) { layout = BuildCity(scene, settings); });
  world.engine.LoadScene(0);
  return layout;
}

TEST(GameplaySceneTest, ThePlayerRobotStandsOnTheCityAtItsSpawnWithTheCameraBehindAndAbove) {
  test::GameplayWorld game(SmallCity());
  GameManager& gm = game.Start();
  GameObject* player = game.Find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->CompareTag("Player"));
  EXPECT_EQ(gm.ActivePlayer.Get(), player);
  EXPECT_NE(player->GetComponentInChildren<MeshRenderer>(), nullptr);
  EXPECT_NE(player->GetComponent<RigidBody>(), nullptr);
  EXPECT_NE(player->GetComponent<CapsuleCollider>(), nullptr);

  // Long enough for the start-up turn toward the city's middle and for the camera to swing in behind.
  const Vec3 spawn = CityLayoutFor(SmallCity().city).player_spawn;
  // The position is read after these four seconds, not at load, so the 0.05 tolerances also catch
  // a robot that slides, sinks or falls once physics has run.
  game.world.StepSeconds(4.0);
  const Vec3 standing = player->GetTransform().Position();
  EXPECT_NEAR(standing.x, spawn.x, 0.05f);
  EXPECT_NEAR(standing.z, spawn.z, 0.05f);
  EXPECT_NEAR(standing.y, spawn.y, 0.05f);  // the robot's root is at its feet

  GameObject* camera = game.Find("RobotCamera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(Camera::Main(game.engine()), camera->GetComponent<Camera>());
  const Transform& eye = camera->GetTransform();
  // The camera is expected to look at a point 3 m above the feet, so the direction checks below
  // use that point and not the root.
  const Vec3 chest = standing + Vec3(0.0f, 3.0f, 0.0f);
  const Vec3 to_player = chest - eye.Position();
  EXPECT_GT(eye.Position().y, standing.y + 4.0f);  // above the 4.5 m robot's shoulders
  // Dropping the height leaves only the heading. A dot product above 0.95 means the
  // camera-to-player direction is within about 18 degrees of the robot's forward, which puts the
  // camera behind it; a camera in front would give a value near -1. The next check keeps the
  // height, so it covers pitch too.
  EXPECT_GT(Dot(Normalized(Vec3(to_player.x, 0.0f, to_player.z)), player->GetTransform().Forward()), 0.95f);
  EXPECT_GT(Dot(eye.Forward(), Normalized(to_player)), 0.95f);
}

TEST(GameplaySceneTest, TheCameraKeepsFollowingAWalkingPlayer) {
  test::GameplayWorld game;
  game.Start();
  game.engine().Input().SetAxis("Vertical", 1.0f);
  game.world.StepSeconds(3.0);
  const Vec3 player = game.Find("Player")->GetTransform().Position();
  const Vec3 eye = game.Find("RobotCamera")->GetTransform().Position();
  // The default world is flat ground with the spawn at the origin, so z is the distance walked.
  EXPECT_GT(player.z, 4.0f);
  // Heights are zeroed to measure the horizontal gap, which must lie between 6 and 9 m. The gap
  // alone would also accept a camera in front, so the last check requires the eye to have the
  // smaller z.
  EXPECT_NEAR(Distance(Vec3(player.x, 0.0f, player.z), Vec3(eye.x, 0.0f, eye.z)), 7.5f, 1.5f);
  EXPECT_LT(eye.z, player.z);
}

TEST(GameplaySceneTest, TheCursorStartsLockedForTheCameraAndEscapeTogglesItForTheOnScreenControls) {
  test::GameplayWorld game;
  game.Start();
  InputRegistry& input = game.engine().Input();
  EXPECT_TRUE(input.CursorLocked());
  for (const bool locked_after : {false, true}) {
    // One frame down and one frame up make a complete press, so the next pass counts as a new one.
    // The first press frees the cursor and the second locks it again.
    input.SetKey("Escape", true);
    game.world.Step();
    input.SetKey("Escape", false);
    game.world.Step();
    EXPECT_EQ(input.CursorLocked(), locked_after);
  }
}

TEST(GameplaySceneTest, TheHudStartsFullWithEveryScreenAndTheLoaderHidden) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  for (Image* bar : {gm.HealthFiller.Get(), gm.EnergyFiller.Get()}) {
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetType(), Image::Type::Filled);
    EXPECT_EQ(bar->GetFillMethod(), Image::FillMethod::Horizontal);
    EXPECT_EQ(bar->FillAmount(), 1.0f);
  }
  EXPECT_TRUE(game.Shown("CoinsText"));
  EXPECT_TRUE(game.Shown("XpText"));
  EXPECT_TRUE(game.Shown("RobotControls"));
  // Shown() returns false for an absent object as well as for an inactive one, so a renamed screen
  // has to be renamed in this list too. The loader's existence is checked separately below.
  for (const char* hidden :
       {"DeathScreen", "FailedScreen", "PauseScreen", "HurtScreen", "RewardedVideoQuestionWindow",
        "RewardedVideoFailureWindow", "RewardedVideoSuccessWindow", "CoinsFlashText", "XPFlashText",
        "HealthUpTextFlash", "EnergyUpTextFlash", "RespectFlashText", "WantedLevelTextFlash", "EnergyShield",
        "Loader"})
    EXPECT_FALSE(game.Shown(hidden)) << hidden;
  ASSERT_TRUE(gm.Loader);
  EXPECT_EQ(gm.Loader->Owner().Name(), "Loader");
  // std::get throws if the state holds another type, so "screens" must stay a list of strings even
  // when nothing is open.
  EXPECT_TRUE(std::get<std::vector<std::string>>(game.State("screens")).empty());
}

TEST(GameplaySceneTest, ScreenButtonsCallTheManager) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  // Find() also returns inactive objects, so a button on a hidden screen is still found and the
  // result then rests on what Click() returns. A missing object or Button gives false as well.
  auto click = [&game](const char* name) {
    GameObject* o = game.Find(name);
    return o && o->GetComponent<Button>() && o->GetComponent<Button>()->Click();
  };
  ASSERT_TRUE(click("PauseButton"));
  EXPECT_TRUE(game.Shown("PauseScreen"));
  ASSERT_TRUE(click("ResumeButton"));
  EXPECT_FALSE(game.Shown("PauseScreen"));

  ASSERT_TRUE(click("FreeCoinsButton"));
  EXPECT_TRUE(game.Shown("RewardedVideoQuestionWindow"));
  // In this headless run, answering yes leads to the failure window, so that is the path followed
  // here; the success window is not reached.
  ASSERT_TRUE(click("RewardedYesButton"));
  EXPECT_TRUE(game.Shown("RewardedVideoFailureWindow"));
  ASSERT_TRUE(click("RewardedFailureBackButton"));
  EXPECT_FALSE(game.Shown("RewardedVideoFailureWindow"));

  ASSERT_FALSE(click("HomeButton")) << "the failed screen's button works only once that screen is shown";
  // The game was resumed above, so the pause screen has to be opened again before its own home
  // button can be clicked.
  ASSERT_TRUE(click("PauseButton"));
  ASSERT_TRUE(click("PauseHomeButton"));
  EXPECT_TRUE(game.Shown("Loader"));
  // Index 3 is GameplayWorld::kMainMenu, the scene the home button must hand to the loader.
  EXPECT_EQ(gm.Loader->DefaultSceneIndex, 3);
}

TEST(GameplaySceneTest, StartingHereCreatesThePersistentServicesOnceAcrossRestarts) {
  test::GameplayWorld game;
  game.Start();
  ASSERT_TRUE(QuenvaryDataManager::Instance);
  ASSERT_TRUE(FbAnalytics::Instance);
  // Raw pointers are kept from before the reload so that identity can be compared afterwards.
  QuenvaryDataManager* data = QuenvaryDataManager::Instance.Get();
  FbAnalytics* analytics = FbAnalytics::Instance.Get();
  EXPECT_EQ(&data->Owner().GetScene(), &game.engine().PersistentScene());
  EXPECT_EQ(&analytics->Owner().GetScene(), &game.engine().PersistentScene());
  EXPECT_TRUE(SoundManager::Instance);

  // Loading the same scene again stands for a restart. The services' owners live in the persistent
  // scene, so they must outlast the load, and the scene's builder must not add a second set.
  game.engine().LoadScene(test::GameplayWorld::kGameplay);
  game.world.Step();
  EXPECT_EQ(QuenvaryDataManager::Instance.Get(), data);
  EXPECT_EQ(FbAnalytics::Instance.Get(), analytics);
  // Matching pointers alone would not reveal a duplicate beside the original; the counts do.
  EXPECT_EQ(game.engine().FindAll<QuenvaryDataManager>(true).size(), 1u);
  EXPECT_EQ(game.engine().FindAll<FbAnalytics>(true).size(), 1u);
}

}  // namespace
}  // namespace mc
