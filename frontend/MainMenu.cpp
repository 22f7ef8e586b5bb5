// MainMenu: screen changes, balances, video rewards and the scene launches.
#include "frontend/MainMenu.h"

#include "core/ChangeEconomy.h"
#include "core/PlayerPrefsKeys.h"
#include "frontend/RobotSelection.h"
#include "frontend/SplashScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "services/FbAnalytics.h"
#include "services/GameLinks.h"
#include "services/PellimorAdsHelperClass.h"

namespace mc {
namespace {

// Runs the menu as a set of screens, each a camera and a window switched on or off, with robot,
// car and animal selection left to three controllers. The forward path is main menu, robot, car,
// animal, mode, then a launch, and the Back methods retrace it. Changing screen also shows or
// hides the groups of models and has controllers reset or update. A launch hands a scene index to
// the SplashScript on the loading object and shows that object. Coins and XP live in the
// preference store, and the labels are repainted from there.
constexpr int kMenuGameplayScene = 5;
constexpr int kMenuSecretModeScene = 6;

// Lets the screen methods name objects without checking them: a Ref that is unset or whose object
// is gone is skipped.
void MenuShow(const Ref<GameObject>& o, bool shown) {
  if (GameObject* object = o.Get()) object->SetActive(shown);
}

}  // namespace

// The time scale and listener volume belong to the engine, not to this menu, so both are put back
// to 1 here in case an earlier scene changed them.
void MainMenu::OnCreate() {
  Instance = RefTo(this);
  GetEngine().SetTimeScale(1.0f);
  UpdateEconomy();
  PellimorAdsHelperClass::ShowSmartBanner();
  // A death's pause screen may have left the listener silent.
  AudioListener::SetVolume(GetEngine(), 1.0f);
}

void MainMenu::OnStart() {
  LogEvent("MainMenu");
  // The cross-scene countdown's display is hidden here once that timer exists in the game.
}

void MainMenu::OnDestroy() {
  // Cleared only while it still points here, so a newer menu that has already registered itself is
  // not wiped out by the old one's destruction.
  if (Instance.Get() == this) Instance = {};
}

void MainMenu::LogEvent(const char* name) {
  if (FbAnalytics* analytics = FbAnalytics::Instance.Get()) analytics->LogEvent(name);
}

// ---- screens ----

void MainMenu::SwitchToRobotSelection() {
  RobotSelection* robots = RobotSelectionController.Get();
  CarSelectionController* cars = _CarSelectionController.Get();
  AnimalSelectionController* animals = _AnimalSelectionController.Get();
  if (robots) {
    MenuShow(robots->RobotSelectionCamera, true);
    MenuShow(robots->RobotSelectionWindow, true);
  }
  MenuShow(MainMenuCamera, false);
  MenuShow(MainMenuWindow, false);
  // All three groups come up, not just the robots, and each is switched on before its controller's
  // update call.
  if (robots) MenuShow(robots->Robots, true);
  if (cars) MenuShow(cars->Cars, true);
  if (animals) MenuShow(animals->Animals, true);
  if (robots) robots->UpdateRobot();
  if (cars) cars->UpdateCar();
  if (animals) animals->UpdateAnimal();
  PellimorAdsHelperClass::ShowVideoAd();
  ChangeHeader("Robot Selection");
  LogEvent("RobotSelect");
}

// Leaves the robot group as it is; only the robot camera and window give way to the car ones.
void MainMenu::SwitchToCarSelection() {
  RobotSelection* robots = RobotSelectionController.Get();
  CarSelectionController* cars = _CarSelectionController.Get();
  if (robots) {
    MenuShow(robots->RobotSelectionCamera, false);
    MenuShow(robots->RobotSelectionWindow, false);
  }
  if (cars) {
    MenuShow(cars->CarSelectionCamera, true);
    MenuShow(cars->CarSelectionWindow, true);
    MenuShow(cars->Cars, true);
    cars->UpdateCar();
  }
  ChangeHeader("Select Car");
}

void MainMenu::BackToRobotSelectionFromCarSelection() {
  if (CarSelectionController* cars = _CarSelectionController.Get()) {
    MenuShow(cars->CarSelectionCamera, false);
    MenuShow(cars->CarSelectionWindow, false);
  }
  // Only the car camera and window are closed here; the shared method below opens the robot
  // screen, then resets and updates all three controllers.
  BackToRobotSelection();
}

void MainMenu::SwitchToAnimalSelection() {
  CarSelectionController* cars = _CarSelectionController.Get();
  AnimalSelectionController* animals = _AnimalSelectionController.Get();
  if (animals) {
    MenuShow(animals->AnimalSelectionCamera, true);
    MenuShow(animals->AnimalSelectionWindow, true);
  }
  if (cars) {
    MenuShow(cars->CarSelectionCamera, false);
    MenuShow(cars->CarSelectionWindow, false);
    // Unlike the step from robots to cars, this one hides the group being left as well as its
    // camera and window.
    MenuShow(cars->Cars, false);
  }
  if (animals) {
    MenuShow(animals->Animals, true);
    animals->UpdateAnimal();
  }
  ChangeHeader("Select Animal");
  LogEvent("AnimalSelect");
}

// Closes only the robot camera and window, as the robot screen is the one before the main menu;
// the car and animal ones are left as they are. All three groups are hidden and their lists reset.
void MainMenu::BackToMainMenu() {
  RobotSelection* robots = RobotSelectionController.Get();
  CarSelectionController* cars = _CarSelectionController.Get();
  AnimalSelectionController* animals = _AnimalSelectionController.Get();
  MenuShow(MainMenuCamera, true);
  MenuShow(MainMenuWindow, true);
  if (robots) {
    MenuShow(robots->RobotSelectionCamera, false);
    MenuShow(robots->RobotSelectionWindow, false);
    MenuShow(robots->Robots, false);
    robots->ResetList();
  }
  if (cars) {
    MenuShow(cars->Cars, false);
    cars->ResetList();
  }
  if (animals) {
    MenuShow(animals->Animals, false);
    animals->ResetList();
  }
  ChangeHeader("Main Menu");
}

void MainMenu::BackToRobotSelection() {
  RobotSelection* robots = RobotSelectionController.Get();
  CarSelectionController* cars = _CarSelectionController.Get();
  AnimalSelectionController* animals = _AnimalSelectionController.Get();
  MenuShow(ModeSelectionWindow, false);
  MenuShow(ModeSelectionCamera, false);
  if (robots) {
    MenuShow(robots->RobotSelectionCamera, true);
    MenuShow(robots->RobotSelectionWindow, true);
    MenuShow(robots->Robots, true);
  }
  if (cars) MenuShow(cars->Cars, true);
  if (animals) MenuShow(animals->Animals, true);
  // All the resets come before the first update, so each controller updates from a list that has
  // already been reset.
  if (animals) animals->ResetList();
  if (cars) cars->ResetList();
  if (robots) robots->ResetList();
  if (cars) cars->UpdateCar();
  if (animals) animals->UpdateAnimal();
  if (robots) robots->UpdateRobot();
  ChangeHeader("Select Robot");
}

// Undoes SwitchToAnimalSelection: the animal group is hidden and reset, and the car group, which
// that step had hidden, is shown again before its update.
void MainMenu::BackToCarSelectionFromAnimalselection() {
  CarSelectionController* cars = _CarSelectionController.Get();
  AnimalSelectionController* animals = _AnimalSelectionController.Get();
  if (cars) {
    MenuShow(cars->CarSelectionCamera, true);
    MenuShow(cars->CarSelectionWindow, true);
  }
  if (animals) {
    MenuShow(animals->AnimalSelectionCamera, false);
    MenuShow(animals->AnimalSelectionWindow, false);
    MenuShow(animals->Animals, false);
    animals->ResetList();
  }
  if (cars) {
    cars->ResetList();
    MenuShow(cars->Cars, true);
    cars->UpdateCar();
  }
  ChangeHeader("Select Robot");
}

void MainMenu::SwitchToModeSelection() {
  RobotSelection* robots = RobotSelectionController.Get();
  CarSelectionController* cars = _CarSelectionController.Get();
  AnimalSelectionController* animals = _AnimalSelectionController.Get();
  if (cars) {
    MenuShow(cars->CarSelectionCamera, false);
    MenuShow(cars->CarSelectionWindow, false);
  }
  // The animal screen is where the mode screen is entered from.
  if (animals) {
    MenuShow(animals->AnimalSelectionCamera, false);
    MenuShow(animals->AnimalSelectionWindow, false);
  }
  if (robots) MenuShow(robots->Robots, false);
  if (cars) MenuShow(cars->Cars, false);
  if (animals) MenuShow(animals->Animals, false);
  if (cars) cars->ResetList();
  MenuShow(ModeSelectionWindow, true);
  MenuShow(ModeSelectionCamera, true);
  // Only a stored 1 unlocks the mode; a key that was never written reads 0 and leaves it locked.
  const bool unlocked = GetEngine().Prefs().GetInt(PlayerPrefsKeys::kSecretModeUnlocked, 0) == 1;
  if (unlocked) MenuShow(SecretModeLock, false);
  // Interactable is written in both cases, so a locked mode also disables the button, while the
  // lock picture is touched only when unlocked.
  if (GameObject* button = SecretModeButton.Get())
    if (Selectable* selectable = button->GetComponent<Selectable>()) selectable->SetInteractable(unlocked);
  ChangeHeader("Select Mode");
  LogEvent("ModeSelect");
}

// Despite its name this goes from the mode screen back to the animal screen, the one before it.
// Robots and cars, hidden on entering mode selection, stay hidden.
void MainMenu::BackToCarSelection() {
  AnimalSelectionController* animals = _AnimalSelectionController.Get();
  if (animals) MenuShow(animals->AnimalSelectionCamera, true);
  MenuShow(ModeSelectionCamera, false);
  MenuShow(ModeSelectionWindow, false);
  if (animals) {
    animals->ResetList();
    MenuShow(animals->AnimalSelectionWindow, true);
    MenuShow(animals->Animals, true);
    animals->UpdateAnimal();
  }
  ChangeHeader("Select Animal");
}

// Opens the robot window and camera and updates all three controllers, but leaves the main menu
// objects, the groups and the header untouched.
void MainMenu::ShowAllCharacterInOne() {
  RobotSelection* robots = RobotSelectionController.Get();
  if (robots) {
    MenuShow(robots->RobotSelectionWindow, true);
    MenuShow(robots->RobotSelectionCamera, true);
    robots->UpdateRobot();
  }
  if (CarSelectionController* cars = _CarSelectionController.Get()) cars->UpdateCar();
  if (AnimalSelectionController* animals = _AnimalSelectionController.Get()) animals->UpdateAnimal();
}

// ---- launches ----

void MainMenu::Launch(int scene_index) {
  GameObject* loading = Loading.Get();
  if (!loading) return;
  // The index is written before the object is shown, so a loader that starts on activation already
  // finds its target.
  if (SplashScript* loader = loading->GetComponent<SplashScript>(); loader && scene_index >= 0)
    loader->DefaultSceneIndex = scene_index;
  loading->SetActive(true);
}

void MainMenu::NextScene() {
  const bool seen = GetEngine().Prefs().GetInt(PlayerPrefsKeys::kFirstTimeCutScenePlayed, 0) == 1;
  // Once the first cutscene is recorded as played this loads scene 5; until then -1 leaves the
  // choice to the loader's own index.
  Launch(seen ? kMenuGameplayScene : -1);
}

void MainMenu::SwitchToSecretMode() { Launch(kMenuSecretModeScene); }

// ---- economy ----

void MainMenu::UpdateEconomy() {
  PrefStore& prefs = GetEngine().Prefs();
  if (Text* coins = CoinsText.Get()) coins->SetText(std::to_string(prefs.GetInt(CoinsKey, 0)));
  if (Text* xp = XPText.Get()) xp->SetText(std::to_string(prefs.GetInt(XPKey, 0)));
}

void MainMenu::ChangeEconomy(const std::string& Key, int Change, bool Add) {
  // The mc:: qualifier is needed because this member's own name hides the free function. The
  // labels are repainted only when that function reports success.
  if (mc::ChangeEconomy(GetEngine().Prefs(), GetLog(), Key, Change, Add)) UpdateEconomy();
}

void MainMenu::AddCoinsRequest() { MenuShow(CoinsDialogBox, true); }
void MainMenu::AddXPRequest() { MenuShow(XPDialogBox, true); }

void MainMenu::AddCoins() {
  if (PellimorAdsHelperClass::IsRewardedAvailable()) {
    // The callback may run after this menu has been destroyed, so it holds a Ref and looks the
    // menu up again instead of capturing this. The dialog stays open meanwhile and is closed by
    // AddCoinsByVideo.
    Ref<MainMenu> self = RefTo(this);
    PellimorAdsHelperClass::ShowRewardedVideo([self] {
      if (MainMenu* menu = self.Get()) menu->AddCoinsByVideo();
    });
  } else {
    MenuShow(CoinsDialogBox, false);
    MenuShow(VideoNotAvailableDialogBox, true);
  }
}

// Follows AddCoins step for step, with the XP dialog and AddXPByVideo; a change to one flow
// usually belongs in both.
void MainMenu::AddXP() {
  if (PellimorAdsHelperClass::IsRewardedAvailable()) {
    Ref<MainMenu> self = RefTo(this);
    PellimorAdsHelperClass::ShowRewardedVideo([self] {
      if (MainMenu* menu = self.Get()) menu->AddXPByVideo();
    });
  } else {
    MenuShow(XPDialogBox, false);
    MenuShow(VideoNotAvailableDialogBox, true);
  }
}

void MainMenu::AddCoinsByVideo() {
  ChangeEconomy(CoinsKey, kVideoReward, true);
  UpdateEconomy();
  MenuShow(CoinsDialogBox, false);
  MenuShow(RewardBox, true);
  // The amount is fixed text, so it has to be changed together with kVideoReward.
  if (Text* text = RewardBoxText.Get()) text->SetText("You have been awarded 1000 Coins!");
}

void MainMenu::AddXPByVideo() {
  ChangeEconomy(XPKey, kVideoReward, true);
  UpdateEconomy();
  MenuShow(XPDialogBox, false);
  MenuShow(RewardBox, true);
  if (Text* text = RewardBoxText.Get()) text->SetText("You have been awarded 1000 XP!");
}

void MainMenu::CloseDialogs() {
  // Hides every dialog without tracking which one is open. The list holds pointers so that the
  // Refs are not copied.
  for (const Ref<GameObject>* o : {&CoinsDialogBox, &XPDialogBox, &VideoNotAvailableDialogBox, &RewardBox})
    MenuShow(*o, false);
  if (RobotSelection* robots = RobotSelectionController.Get()) MenuShow(robots->NoCashWindow, false);
  if (CarSelectionController* cars = _CarSelectionController.Get()) MenuShow(cars->NoCashWindow, false);
  if (AnimalSelectionController* animals = _AnimalSelectionController.Get()) MenuShow(animals->NoCashWindow, false);
}

// ---- other ----

void MainMenu::OpenLink(const std::string& url, const char* what) {
  if (url.empty()) {
    GetLog().Info(std::string("MainMenu: no ") + what + " address is configured");
    return;
  }
  GameLinks::Open(url, GetLog());
}

void MainMenu::RateUs() { OpenLink(RateUsLink, "rate-us"); }
void MainMenu::MoreGames() { OpenLink(MoreGamesLink, "more-games"); }
void MainMenu::PrivacyPolicy() { OpenLink(PrivacyPolicyLink, "privacy policy"); }

void MainMenu::PlayClickSound() {
  if (AudioSource* source = SoundPlayer.Get()) {
    // The pitch stays at 0.8 on this source after the click.
    source->SetPitch(0.8f);
    if (ClickSound) source->PlayOneShot(ClickSound);
  }
}

void MainMenu::PlayMissileAnimation() {
  if (Animator* animator = playAnimator.Get()) {
    animator->SetBool("MissileLaunch", true);
    // Starts the state by name as well as setting the flag, instead of leaving the start to a
    // transition.
    animator->Play("MissileAnimation_2");
  }
}

void MainMenu::ResumeTime() {
  GetEngine().SetTimeScale(1.0f);
  GetLog().Info("ResumeTime");
}

void MainMenu::ChangeHeader(const std::string& HeaderString) {
  // TopBar is hidden on each call, even when there is no header text to set.
  MenuShow(TopBar, false);
  if (Text* text = HeaderText.Get()) text->SetText(HeaderString);
}

// Exempts this source from the listener volume, so it stays audible when the listener is turned
// down to silence the rest.
void MasterSound::OnCreate() {
  if (AudioSource* source = GetComponent<AudioSource>()) source->SetIgnoreListenerVolume(true);
}

}  // namespace mc
