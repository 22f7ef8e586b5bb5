// The real main menu scene headless: its screen table, balances and video rewards, the scene launches, the
// secret-mode lock and the link buttons.
#include "frontend/MainMenu.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Systems.h"
#include "content/FrontScenes.h"
#include "content/Scenes.h"
#include "core/PlayerPrefsKeys.h"
#include "frontend/RobotSelection.h"
#include "frontend/SplashScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/render/NullRenderDevice.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsManagerWrapper.h"
#include "services/GameLinks.h"
#include "services/PellimorAdsHelperClass.h"
#include "tests/support/StepUntil.h"

namespace mc {
namespace {

namespace keys = PlayerPrefsKeys;

// Drives the real main menu scene frame by frame and reads back what a player would see. Systems
// are installed before the scenes are registered, and a test then writes the preferences and
// settings it needs, calls Open to build the scene, and acts through clicks, keys or the menu's
// own methods. Objects are looked up by name at each check, so the helpers keep working after the
// scene is rebuilt. Preferences belong to the engine and outlast a rebuild, which lets one test
// reopen the menu under several stored values.
class MainMenuTest : public testing::Test {
 protected:
  MainMenuTest() {
    InstallSystems(engine(), std::make_shared<NullRenderDevice>());
    RegisterScenes(engine());
    engine().AnalyticsLogged.Add([this](const std::string& name) { analytics_.push_back(name); });
  }
  // The launcher is static and the link test's version captures a local vector by reference, so it
  // must be cleared before that vector's memory is used by another test.
  void TearDown() override { GameLinks::launcher = nullptr; }

  Engine& engine() { return world_.engine; }
  // The load is carried out during the step, so preferences and settings that the scene reads
  // while it is built have to be written before this call. A test that opens the menu again has to
  // use the newly returned reference.
  MainMenu& Open() {
    engine().LoadScene(kMainMenuSceneIndex);
    world_.Step();
    MainMenu* menu = MainMenu::Instance.Get();
    EXPECT_NE(menu, nullptr);
    return *menu;
  }
  // An object that does not exist counts as hidden, just like one that is inactive itself or sits
  // under an inactive parent.
  bool Shown(const char* name) {
    GameObject* o = engine().FindObject(name, true);
    return o && o->ActiveInHierarchy();
  }
  std::string TextOf(const char* name) {
    GameObject* o = engine().FindObject(name, true);
    Text* text = o ? o->GetComponent<Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  // False covers a missing object, an object without a Button, and a button that refuses the
  // click; the secret-mode test relies on the last of these.
  bool Click(const char* name) {
    GameObject* o = engine().FindObject(name);
    Button* button = o ? o->GetComponent<Button>() : nullptr;
    return button && button->Click();
  }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(analytics_.begin(), analytics_.end(), name));
  }
  // With zero latency and zero play time a local ad needs no simulated waiting. Call this before
  // Open so the values are in place when the scene's ads manager is built.
  void UseLocalAds() {
    engine().GetSettings().Set("ads.network", "local");
    engine().GetSettings().Set("ads.local.latency_s", "0");
    engine().GetSettings().Set("ads.local.play_s", "0");
  }

  test::HeadlessWorld world_{1.0f / 30.0f};
  // Names are kept in the order logged and never cleared, so Count covers the whole test,
  // including what opening the menu logs.
  std::vector<std::string> analytics_;
};

TEST_F(MainMenuTest, OnCreationTheMenuRunsAtFullSpeedWithSoundAndItsBalances) {
  engine().Prefs().SetInt(keys::kCoins, 1234);
  engine().Prefs().SetInt(keys::kXP, 56);
  // Time scale and volume both start at 0, so reading 1 afterwards proves that the menu itself
  // resets them.
  engine().SetTimeScale(0.0f);
  AudioListener::SetVolume(engine(), 0.0f);  // as a death's pause screen leaves it
  Open();
  EXPECT_EQ(engine().GetTime().TimeScale(), 1.0f);
  EXPECT_EQ(AudioListener::Volume(engine()), 1.0f);
  EXPECT_EQ(TextOf("CoinsText"), "1234");
  EXPECT_EQ(TextOf("XPText"), "56");
  EXPECT_EQ(Count("MainMenu"), 1);
  EXPECT_TRUE(Shown("MainMenuWindow"));
  // Link buttons without a configured address are hidden.
  for (const char* name : {"RateUsButton", "MoreGamesButton", "PrivacyPolicyButton"}) EXPECT_FALSE(Shown(name)) << name;
}

// Each operation, run in this order, and what a player sees after it.
struct MainMenuTableStep {
  // A member pointer lets the loop call each operation in turn; all of them take no arguments.
  void (MainMenu::*operation)();
  const char* name;
  // The list is complete: whatever the test tracks and this leaves out must be hidden after the
  // step.
  std::vector<const char*> shown;  // of the windows, cameras and model parents below
  const char* header;              // null: unchanged
  const char* event;               // null: none
};

TEST_F(MainMenuTest, TheScreenTableShowsAndHidesWholeScreensWithTheirHeadersAndEvents) {
  MainMenu& menu = Open();
  // All thirteen objects are checked after each step, so a screen left on by an earlier operation
  // is caught as well as one that fails to appear.
  const std::vector<const char*> all = {"MainMenuWindow",        "Main Camera",          "RobotSelectionWindow",
                                        "RobotSelectionCamera",  "CarSelectionWindow",   "CarSelectionCamera",
                                        "AnimalSelectionWindow", "AnimalSelectionCamera", "ModeSelectionWindow",
                                        "ModeSelectionCamera",   "Robots",               "Cars",
                                        "Animals"};
  // The order matters, because each operation starts from the screens the previous one left. Note
  // that BackToCarSelection, called from mode selection, is expected to show the animal screen,
  // while the way back to the cars is BackToCarSelectionFromAnimalselection.
  const std::vector<MainMenuTableStep> steps = {
      {&MainMenu::SwitchToRobotSelection, "SwitchToRobotSelection",
       {"RobotSelectionWindow", "RobotSelectionCamera", "Robots", "Cars", "Animals"}, "Robot Selection", "RobotSelect"},
      {&MainMenu::SwitchToCarSelection, "SwitchToCarSelection",
       {"CarSelectionWindow", "CarSelectionCamera", "Robots", "Cars", "Animals"}, "Select Car", nullptr},
      {&MainMenu::SwitchToAnimalSelection, "SwitchToAnimalSelection",
       {"AnimalSelectionWindow", "AnimalSelectionCamera", "Robots", "Animals"}, "Select Animal", "AnimalSelect"},
      {&MainMenu::BackToCarSelectionFromAnimalselection, "BackToCarSelectionFromAnimalselection",
       {"CarSelectionWindow", "CarSelectionCamera", "Robots", "Cars"}, "Select Robot", nullptr},
      {&MainMenu::SwitchToAnimalSelection, "SwitchToAnimalSelection",
       {"AnimalSelectionWindow", "AnimalSelectionCamera", "Robots", "Animals"}, "Select Animal", "AnimalSelect"},
      {&MainMenu::SwitchToModeSelection, "SwitchToModeSelection", {"ModeSelectionWindow", "ModeSelectionCamera"},
       "Select Mode", "ModeSelect"},
      {&MainMenu::BackToCarSelection, "BackToCarSelection",
       {"AnimalSelectionWindow", "AnimalSelectionCamera", "Animals"}, "Select Animal", nullptr},
      {&MainMenu::SwitchToModeSelection, "SwitchToModeSelection", {"ModeSelectionWindow", "ModeSelectionCamera"},
       "Select Mode", "ModeSelect"},
      {&MainMenu::BackToRobotSelection, "BackToRobotSelection",
       {"RobotSelectionWindow", "RobotSelectionCamera", "Robots", "Cars", "Animals"}, "Select Robot", nullptr},
      {&MainMenu::ShowAllCharacterInOne, "ShowAllCharacterInOne",
       {"RobotSelectionWindow", "RobotSelectionCamera", "Robots", "Cars", "Animals"}, nullptr, nullptr},
      {&MainMenu::BackToMainMenu, "BackToMainMenu", {"MainMenuWindow", "Main Camera"}, "Main Menu", nullptr},
  };
  // Expected totals by event name: this table gives RobotSelect 1, AnimalSelect 2 and ModeSelect
  // 2.
  std::map<std::string, int> events;
  for (const MainMenuTableStep& step : steps) {
    // Read before the operation runs, so that a null header can be checked as "same text as
    // before".
    const std::string before = TextOf("HeaderText");
    (menu.*step.operation)();
    world_.Step();
    for (const char* name : all) {
      // The names are compared as strings, since comparing two const char pointers would compare
      // addresses.
      const bool expected = std::find_if(step.shown.begin(), step.shown.end(), [&](const char* n) {
                              return std::string(n) == name;
                            }) != step.shown.end();
      EXPECT_EQ(Shown(name), expected) << step.name << ": " << name;
    }
    EXPECT_EQ(TextOf("HeaderText"), step.header ? step.header : before) << step.name;
    if (step.event) ++events[step.event];
    EXPECT_FALSE(Shown("TopBar")) << step.name;  // every header change hides it
  }
  // Exact totals also catch an event logged by a step that should log none. BackToRobotSelection
  // shows the robot screen again, and if it logged RobotSelect the count would be 2 instead of 1.
  for (const auto& [name, count] : events) EXPECT_EQ(Count(name), count) << name;
  // Back on the menu every catalogue starts from its first entry again.
  EXPECT_EQ(menu.RobotSelectionController->CurrentIndex, 0);
}

TEST_F(MainMenuTest, BalancesNeverGoNegativeAndAddingStopsAtTheIntRange) {
  MainMenu& menu = Open();
  PrefStore& prefs = engine().Prefs();
  prefs.SetInt(keys::kCoins, 100);
  // 100 - 101 would leave -1, so the whole change is refused and the balance stays at 100 instead
  // of being cut to 0. Taking exactly 100 is allowed and leaves 0.
  menu.ChangeEconomy(keys::kCoins, 101, false);
  EXPECT_EQ(prefs.GetInt(keys::kCoins), 100);
  EXPECT_TRUE(world_.log.Contains("ERROR - ECONOMY CANNOT GO INTO NEGATIVE NUMBERS, OPERATION FAILED"));
  menu.ChangeEconomy(keys::kCoins, 100, false);
  EXPECT_EQ(prefs.GetInt(keys::kCoins), 0);
  EXPECT_EQ(TextOf("CoinsText"), "0");
  menu.ChangeEconomy(keys::kCoins, -50, true);  // adding a negative amount is no way around the rule
  EXPECT_EQ(prefs.GetInt(keys::kCoins), 0);
  // 2147483000 + 1000 is 353 above the largest int, so the sum stops at 2147483647 instead of
  // wrapping to a negative balance.
  prefs.SetInt(keys::kXP, 2147483000);
  menu.ChangeEconomy(keys::kXP, 1000, true);
  EXPECT_EQ(prefs.GetInt(keys::kXP), 2147483647);
  EXPECT_EQ(TextOf("XPText"), "2147483647");
}

TEST_F(MainMenuTest, WithTheDefaultNetworkTheVideoOfferSaysNoneIsAvailable) {
  Open();
  ASSERT_TRUE(Click("FreeCoinsButton"));
  EXPECT_TRUE(Shown("CoinsDialogBox"));
  // The offer closes and the other box opens within the click itself; no step is needed in
  // between.
  ASSERT_TRUE(Click("WatchButton"));
  EXPECT_FALSE(Shown("CoinsDialogBox"));
  EXPECT_TRUE(Shown("VideoNotAvailableDialogBox"));
  EXPECT_EQ(engine().Prefs().GetInt(keys::kCoins), 0);
}

TEST_F(MainMenuTest, WithTheHouseNetworkEachCoinOrXPVideoPaysOnce) {
  UseLocalAds();
  MainMenu& menu = Open();
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  ASSERT_NE(ads, nullptr);
  ads->initialize(true);
  // Plays one offer from start to finish. Availability is awaited on each call, because the ad
  // just shown has to be followed by another before the next click can succeed.
  auto watch = [&](const char* offer) {
    EXPECT_TRUE(test::StepUntil(world_, [] { return PellimorAdsHelperClass::IsRewardedAvailable(); }));
    EXPECT_TRUE(Click(offer));
    EXPECT_TRUE(Click("WatchButton"));
    EXPECT_EQ(ads->OnScreen(), "rewarded");
    EXPECT_TRUE(test::StepUntil(world_, [&] { return Shown("RewardBox"); }));
    // The extra frames give a repeated payment time to show up in the balance checked later.
    world_.Step(5);
    // The reward box has to be closed here, or the next call's wait for it would succeed at once
    // on the old box.
    menu.CloseDialogs();
  };
  watch("FreeCoinsButton");
  EXPECT_EQ(menu.RewardBoxText->GetText(), "You have been awarded 1000 Coins!");
  watch("FreeCoinsButton");
  // Two coin videos at 1000 each; a payment made twice would give more than 2000.
  EXPECT_EQ(engine().Prefs().GetInt(keys::kCoins), 2000);
  EXPECT_EQ(TextOf("CoinsText"), "2000");
  // Both offers share WatchButton, so the menu has to remember which one was opened to pay the
  // right balance.
  watch("FreeXPButton");
  EXPECT_EQ(engine().Prefs().GetInt(keys::kXP), 1000);
  EXPECT_EQ(menu.RewardBoxText->GetText(), "You have been awarded 1000 XP!");
}

TEST_F(MainMenuTest, PlayGoesToTheLoadersOwnSceneUntilTheIntroHasBeenSeen) {
  for (int seen : {0, 1}) {
    engine().Prefs().SetInt(keys::kFirstTimeCutScenePlayed, seen);
    MainMenu& menu = Open();
    SplashScript* loader = menu.Loading->GetComponent<SplashScript>();
    // Set after the scene is built, so a different value later can come only from NextScene. With
    // the intro unseen 42 must stay; once seen it must become the gameplay index.
    loader->DefaultSceneIndex = 42;  // the loader's own target, as content sets it
    menu.NextScene();
    EXPECT_TRUE(menu.Loading->ActiveSelf());
    EXPECT_EQ(loader->DefaultSceneIndex, seen ? kGameplaySceneIndex : 42) << seen;
  }
  MainMenu& menu = Open();
  // The intro preference is still 1 from the loop's last pass, yet the secret mode has its own
  // target.
  menu.SwitchToSecretMode();
  EXPECT_EQ(menu.Loading->GetComponent<SplashScript>()->DefaultSceneIndex, kSecretModeSceneIndex);
}

TEST_F(MainMenuTest, OnlyAnUnlockValueOfExactlyOneLiftsTheSecretModeLock) {
  // The value 2 tells a check for exactly 1 apart from a check for non-zero. The scene is reopened
  // for each value.
  for (int value : {0, 2, 1}) {
    engine().Prefs().SetInt(keys::kSecretModeUnlocked, value);
    MainMenu& menu = Open();
    menu.SwitchToModeSelection();
    EXPECT_EQ(Shown("SecretModeLock"), value != 1) << value;
    EXPECT_EQ(Click("SecretModeButton"), value == 1) << value;
  }
}

TEST_F(MainMenuTest, TheKeysBrowseBuySelectAndGoBack) {
  engine().Prefs().SetInt(keys::kCoins, 2000);
  MainMenu& menu = Open();
  // One frame down and one frame up make a complete press. Without the release, two Return calls
  // in a row would look like one key held down.
  auto key = [this](const char* name) {
    engine().Input().SetKey(name, true);
    world_.Step();
    engine().Input().SetKey(name, false);
    world_.Step();
  };
  key("Return");
  EXPECT_TRUE(Shown("RobotSelectionWindow"));
  key("Right");
  EXPECT_EQ(menu.RobotSelectionController->CurrentIndex, 1);
  // The price equals the whole balance of 2000, so the purchase leaves 0. The same key buys a
  // locked entry and moves on with an owned one, which is why the next press opens the car screen.
  key("Return");  // buys the robot on view
  EXPECT_EQ(engine().Prefs().GetInt(keys::kCoins), 0);
  EXPECT_EQ(engine().Prefs().GetInt("RobotUnlocked1"), 1);
  key("Return");
  EXPECT_TRUE(Shown("CarSelectionWindow"));
  // Left from the first car wraps round to the last, index 2.
  key("Left");
  EXPECT_EQ(menu._CarSelectionController->CurrentIndex, 2);
  key("Return");  // locked and unaffordable: the no-cash box
  const Ref<GameObject>& no_cash = menu._CarSelectionController->NoCashWindow;
  EXPECT_TRUE(no_cash->ActiveInHierarchy());
  // With the box open, Escape closes just the box; the following press leaves the car screen.
  key("Escape");
  EXPECT_FALSE(no_cash->ActiveInHierarchy());
  EXPECT_TRUE(Shown("CarSelectionWindow"));
  key("Escape");
  EXPECT_TRUE(Shown("RobotSelectionWindow"));
  key("Backspace");
  EXPECT_TRUE(Shown("MainMenuWindow"));
}

TEST_F(MainMenuTest, ConfiguredLinksShowTheirButtonsAndOpenOnlyWebAddresses) {
  std::vector<std::string> opened;
  // Stands in for starting a browser: it records the last argument, which is the address, and
  // reports success.
  GameLinks::launcher = [&](const std::vector<std::string>& argv) {
    opened.push_back(argv.back());
    return true;
  };
  engine().GetSettings().Set("links.rate_us", "https://example.invalid/rate");
  // The button is still shown and accepts the click, but an address with this scheme must not
  // reach the launcher, so a single entry is recorded at the end.
  engine().GetSettings().Set("links.more_games", "javascript:alert(1)");
  Open();
  EXPECT_TRUE(Shown("RateUsButton"));
  EXPECT_FALSE(Shown("PrivacyPolicyButton"));
  ASSERT_TRUE(Click("RateUsButton"));
  ASSERT_TRUE(Click("MoreGamesButton"));
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.invalid/rate"}));
}

}  // namespace
}  // namespace mc
