// GameManager start-up on the real gameplay scene, the play-minute tick and the hurt overlay's frame count.
#include "core/GameManager.h"

#include <string>

#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "frontend/QuenvaryDataManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/content/GameplayWorld.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

TEST(GameManagerStartTest, ReadsTheRemoteRecordAndTheStoreThenStartsInRobotFormWithItsStartingGun) {
  test::GameplayWorld game;
  // The splash scene's manager, as a normal run has it before gameplay.
  game.engine().RegisterScene(1, "Splash", [](Scene& scene) {
    auto& data = scene.CreateObject("QuenvaryDataManager").AddComponent<QuenvaryDataManager>();
    data.serverGameData.PlayerHealth = 1500;
    data.serverGameData.firstCallTime = 20;
    data.serverGameData.SecondCallTime = 45;
    data.serverGameData.TransformationVideoValue = 0;
  });
  game.engine().LoadScene(1);
  game.world.Step();
  game.Prefs().SetInt(keys::kCoins, 250);
  game.Prefs().SetInt(keys::kXP, 40);
  game.Prefs().SetInt(keys::kCurrentQuest, 3);
  game.engine().SetTimeScale(0.0f);  // left stopped by the previous scene's failed screen

  GameManager& gm = game.Start();

  EXPECT_EQ(GameManager::Instance.Get(), &gm);
  EXPECT_EQ(game.engine().GetTime().TimeScale(), 1.0f);
  EXPECT_EQ(gm.Health, 1500);
  EXPECT_FLOAT_EQ(gm.HealthUnit, 1.0f / 1500.0f);
  EXPECT_EQ(gm.Energy, 1000);
  EXPECT_FLOAT_EQ(gm.EnergyUnit, 0.001f);
  // The first frame has counted the first call down already.
  EXPECT_NEAR(gm.CallScreenTimeFirstTime, 20.0f, 0.05f);
  EXPECT_EQ(gm.CallScreenTime, 45.0f);
  EXPECT_EQ(gm._CallScreenTimeDefault, 45.0f);
  EXPECT_EQ(gm.videoonoff, 0);
  EXPECT_EQ(gm.Coins, 250);
  EXPECT_EQ(gm.XP, 40);
  EXPECT_EQ(gm.CoinsText->GetText(), "250");
  EXPECT_EQ(gm.XpText->GetText(), "40");
  EXPECT_EQ(gm.CurrentQuest, 3);
  // Gun 2 unless the scene asks for less (a robot without guns starts bare-handed).
  EXPECT_EQ(gm.CurrentGun, gm.StartingGun);
  EXPECT_TRUE(gm.PlayerRobotMode);
  EXPECT_FALSE(gm.PlayerCarMode || gm.PlayerFlightMode || gm.PlayerHorseMode);
  EXPECT_FALSE(gm.Dead);
  EXPECT_EQ(gm.HealthFiller->FillAmount(), 1.0f);
  EXPECT_EQ(gm.EnergyFiller->FillAmount(), 1.0f);
  EXPECT_EQ(AudioListener::Volume(game.engine()), 1.0f);
  EXPECT_EQ(game.AnalyticsCount("Gameplay"), 1);
  EXPECT_EQ(gm.ActivePlayer.Get(), game.Find("Player"));
  EXPECT_TRUE(game.Find("Player")->CompareTag("Player"));
}

TEST(GameManagerStartTest, WithoutARemoteManagerTheSceneBringsOneWithTheBuiltInRecord) {
  test::GameplayWorld game;
  GameManager& gm = game.Start();
  ASSERT_TRUE(QuenvaryDataManager::Instance);
  EXPECT_EQ(gm.Health, ServerGameData{}.PlayerHealth);
  EXPECT_NEAR(gm.CallScreenTimeFirstTime, static_cast<float>(ServerGameData{}.firstCallTime), 0.05f);
}

struct QuestCase {
  int stored;
  int current;       // CurrentQuest after start-up
  int stored_after;  // what the store holds then
  bool logged;       // a clamp line was written
};

class GameManagerQuestIndexTest : public testing::TestWithParam<QuestCase> {};

TEST_P(GameManagerQuestIndexTest, StoredQuestWrapsAfterTheLastAndIsHeldInsideTheChain) {
  const QuestCase c = GetParam();
  test::GameplayWorld game;
  game.Prefs().SetInt(keys::kCurrentQuest, c.stored);
  GameManager& gm = game.Start();
  EXPECT_EQ(gm.CurrentQuest, c.current);
  EXPECT_EQ(game.Prefs().GetInt(keys::kCurrentQuest, -99), c.stored_after);
  EXPECT_EQ(game.world.log.Contains("is outside the chain"), c.logged);
}

INSTANTIATE_TEST_SUITE_P(Cases, GameManagerQuestIndexTest,
                         testing::Values(QuestCase{7, 0, 0, false}, QuestCase{6, 6, 6, false},
                                         QuestCase{12, 0, 0, true}, QuestCase{-2, 0, 0, true}));

TEST(GameManagerStartTest, ThePlayerTurnsToFaceItsMarkAfterFourTenthsOfASecond) {
  // Standing east of the middle, the mark lies to the west.
  test::GameplayWorld game(test::FlatGround({20.0f, 0.0f, 0.0f}));
  GameManager& gm = game.Start();
  Transform& player = gm.ActivePlayer->GetTransform();
  game.world.StepSeconds(0.3);
  EXPECT_GT(Dot(player.Forward(), axis::Forward), 0.99f);
  game.world.StepSeconds(0.15);
  EXPECT_GT(Dot(player.Forward(), Vec3(-1.0f, 0.0f, 0.0f)), 0.99f);
}

TEST(GameManagerFrameTest, PlayMinutesAreCountedInRealTimeEvenWithTimeStopped) {
  test::GameplayWorld game(test::FlatGround(), 0.25f);
  GameManager& gm = game.Start();
  game.engine().SetTimeScale(0.0f);
  game.world.StepSeconds(59.0);
  EXPECT_EQ(game.AnalyticsCount("PlayMins1"), 0);
  game.world.StepSeconds(1.0);
  EXPECT_EQ(game.AnalyticsCount("PlayMins1"), 1);
  game.world.StepSeconds(60.0);
  EXPECT_EQ(game.AnalyticsCount("PlayMins2"), 1);
  EXPECT_EQ(gm.CurrentAnalyticMinutes, 2);

  // A frozen tick skips the count altogether.
  gm.AnalyticsTimeFreeze = true;
  game.world.StepSeconds(120.0);
  EXPECT_EQ(gm.CurrentAnalyticMinutes, 2);
}

TEST(GameManagerFrameTest, TheHurtOverlayStaysForNinetyFramesAfterTheLatestHit) {
  // At 30 frames a second: 90 frames are three seconds, so a timer in seconds would show here.
  test::GameplayWorld game(test::FlatGround(), 1.0f / 30.0f);
  GameManager& gm = game.Start();
  gm.PlayerDamage(10);
  EXPECT_TRUE(game.Shown("HurtScreen"));
  game.world.Step(50);
  gm.PlayerDamage(10);  // restarts the count
  game.world.Step(89);
  EXPECT_TRUE(game.Shown("HurtScreen"));
  game.world.Step();
  EXPECT_FALSE(game.Shown("HurtScreen"));
}

TEST(GameManagerLifetimeTest, InstanceReadsAsNoneOnceTheSceneIsGone) {
  test::GameplayWorld game;
  game.Start();
  EXPECT_TRUE(GameManager::Instance);
  game.engine().LoadScene(test::GameplayWorld::kMainMenu);
  EXPECT_FALSE(GameManager::Instance);
  // Its commands and trace values went with it.
  EXPECT_FALSE(game.engine().Commands().Has("damage"));
  EXPECT_EQ(game.engine().State().Read().count("health"), 0u);
}

}  // namespace
}  // namespace mc
