// MainMenu: the hub between runs: balances, rewarded videos, the catalogue and mode screens, links, and the
// launch of the gameplay or secret-mode scene through the loader.
#pragma once

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/runtime/Component.h"

namespace mc {

class Animator;
class AnimalSelectionController;
class AudioSource;
class CarSelectionController;
class RobotSelection;
class Text;

class MainMenu : public Component {
 public:
  static constexpr int kVideoReward = 1000;

  inline static Ref<MainMenu> Instance;

  Ref<RobotSelection> RobotSelectionController;
  Ref<CarSelectionController> _CarSelectionController;
  Ref<AnimalSelectionController> _AnimalSelectionController;
  Ref<GameObject> MainMenuWindow, MainMenuCamera;
  Ref<GameObject> TopBar;
  Ref<Text> HeaderText;
  std::string CoinsKey = "Coins";
  std::string XPKey = "XP";
  Ref<Text> CoinsText, XPText;
  Ref<GameObject> Loading;
  Ref<GameObject> CoinsDialogBox, XPDialogBox;
  Ref<GameObject> VideoNotAvailableDialogBox;
  Ref<GameObject> RewardBox;
  Ref<Text> RewardBoxText;
  std::string RateUsLink, MoreGamesLink, PrivacyPolicyLink;
  Ref<AudioSource> SoundPlayer;
  AudioClipPtr ClickSound;
  Ref<GameObject> ModeSelectionWindow, ModeSelectionCamera;
  Ref<GameObject> SecretModeLock;
  Ref<GameObject> SecretModeButton;  // made unusable while the lock is on it
  Ref<Animator> playAnimator;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // The screen table.
  void SwitchToRobotSelection();
  void SwitchToAnimalSelection();
  void BackToMainMenu();
  void BackToRobotSelection();
  void BackToCarSelectionFromAnimalselection();
  void SwitchToModeSelection();
  void BackToCarSelection();
  void ShowAllCharacterInOne();
  // The two steps the table leaves to the buttons: robot to car, and car back to robot.
  void SwitchToCarSelection();
  void BackToRobotSelectionFromCarSelection();

  void NextScene();
  void SwitchToSecretMode();

  void UpdateEconomy();
  void ChangeEconomy(const std::string& Key, int Change, bool Add);
  void AddCoinsRequest();
  void AddXPRequest();
  void AddCoins();
  void AddXP();
  void AddCoinsByVideo();
  void AddXPByVideo();
  void CloseDialogs();

  void RateUs();
  void MoreGames();
  void PrivacyPolicy();
  void PlayClickSound();
  void PlayMissileAnimation();
  void ResumeTime();
  void ChangeHeader(const std::string& HeaderString);

 private:
  void LogEvent(const char* name);
  void Launch(int scene_index);
  void OpenLink(const std::string& url, const char* what);
};

// On the menu music's source: the music keeps its own level when other screens change the listener volume.
class MasterSound : public Component {
 public:
  void OnCreate() override;
};

}  // namespace mc
