// GameEconomy on creation: the per-run reset of the quest cutscene flags, first-run defaults, the switches.
#include "core/GameEconomy.h"

#include <gtest/gtest.h>

#include "core/PlayerPrefsKeys.h"
#include "tests/support/HeadlessWorld.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

class GameEconomyTest : public testing::Test {
 protected:
  // A new start of the app as far as GameEconomy can tell: a fresh component created on a store.
  GameEconomy& Start(const std::function<void(GameEconomy&)>& configure = {}) {
    GameObject& object = world_.Create("Economy");
    object.SetActive(false);
    GameEconomy& economy = object.AddComponent<GameEconomy>();
    if (configure) configure(economy);
    object.SetActive(true);
    return economy;
  }
  PrefStore& Prefs() { return world_.engine.Prefs(); }

  test::HeadlessWorld world_;
};

TEST_F(GameEconomyTest, EachStartClearsTheAgentCutsceneFlagsOfTheSevenQuests) {
  Start();
  for (int quest = 0; quest < 7; ++quest) Prefs().SetInt(keys::IsCutScenePlayed(quest), 1);
  Prefs().SetInt(keys::IsCutScenePlayed(7), 1);  // not a quest; left alone
  Prefs().SetInt(keys::kGamePlayFirstRun, 1);
  Start();
  for (int quest = 0; quest < 7; ++quest) EXPECT_FALSE(Prefs().HasKey(keys::IsCutScenePlayed(quest))) << quest;
  EXPECT_EQ(Prefs().GetInt(keys::IsCutScenePlayed(7)), 1);
  EXPECT_EQ(Prefs().GetInt(keys::kGamePlayFirstRun), 1);
}

TEST_F(GameEconomyTest, DefaultsAreWrittenInListOrderOnlyOnTheFirstStart) {
  auto defaults = [](GameEconomy& e) {
    e.IntegerPreferences = {{"Coins", 250}, {"SelectedRobot", 1}, {"Coins", 300}};
    e.FloatPreferences = {{"MusicVolume", 0.5f}};
    e.StringPreferences = {{"PlayerName", "Mech"}};
  };
  Start(defaults);
  EXPECT_EQ(Prefs().GetInt("Coins"), 300);
  EXPECT_EQ(Prefs().GetInt("SelectedRobot"), 1);
  EXPECT_FLOAT_EQ(Prefs().GetFloat("MusicVolume"), 0.5f);
  EXPECT_EQ(Prefs().GetString("PlayerName"), "Mech");
  EXPECT_EQ(Prefs().GetInt(keys::kFirstTimeInitialize), 1);

  Prefs().SetInt("Coins", 40);
  Start(defaults);
  EXPECT_EQ(Prefs().GetInt("Coins"), 40);
}

TEST_F(GameEconomyTest, ResetWipesTheStoreAndSkipTutorialMarksTheIntroDone) {
  Start([](GameEconomy& e) { e.IntegerPreferences = {{"Coins", 250}}; });
  Prefs().SetInt("Coins", 9000);
  Prefs().SetInt(keys::kSecretModeUnlocked, 1);
  Start([](GameEconomy& e) {
    e.ResetPreferences = true;
    e.skipTutorial = true;
    e.IntegerPreferences = {{"Coins", 250}};
  });
  EXPECT_EQ(Prefs().GetInt("Coins"), 250);  // wiped, then the defaults went in again
  EXPECT_FALSE(Prefs().HasKey(keys::kSecretModeUnlocked));
  EXPECT_EQ(Prefs().GetInt(keys::kFirstTimeCutScenePlayed), 1);
}

}  // namespace
}  // namespace mc
