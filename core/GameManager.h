// GameManager: the hub of the gameplay scene: health, energy, coins and XP, death and the failed screen,
// pause, rewards, guns and the play-minute tick, with the scene references content wires in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class AudioSource;
class Button;
class GameObject;
class Image;
class QuestContainer;
class QuestData;
class RenderTexture;
class SplashScript;
class Text;
class TouchButton;
class Transform;
struct ServerGameData;

// One class; its methods live in several sources by concern (GameManager*.cpp).
class GameManager : public Component {
 public:
  static constexpr int kMaxEnergy = 1000;
  static constexpr float kEnergyUnit = 0.001f;  // bar fill per energy point
  static constexpr int kHurtScreenFrames = 90;
  static constexpr float kFailedScreenDelay = 5.0f;  // game seconds from death to the failed screen
  static constexpr float kPauseAdDelay = 0.5f;       // game seconds from pause to the time stop and ad
  static constexpr float kRotateplzDelay = 0.4f;
  static constexpr float kAnalyticsMinute = 60.0f;  // real seconds per play-minute event
  static constexpr int kKillCoins = 100;
  static constexpr int kKillXP = 50;
  static constexpr int kATMCoins = 100;
  static constexpr int kVideoCoins = 1000;
  static constexpr int kStartingGun = 2;
  static constexpr int kGameplaySceneIndex = 5;
  static constexpr int kMainMenuSceneIndex = 3;

  // Reads as none once the manager is destroyed.
  inline static Ref<GameManager> Instance;

  // Run state (rebuilt with the scene; "Coins" is also written to the store on every change).
  int Health = 0;  // may go below 0 on the killing hit and after
  float HealthUnit = 0.0f;
  int Energy = 0;
  float EnergyUnit = kEnergyUnit;
  int Coins = 0;
  int XP = 0;
  bool Dead = false;
  bool PlayerInvincible = false;
  int HurtScreenTimer = 120;  // frames
  int KillPoints = 0;
  int EnemyKillCount = 0;
  int CurrentGun = 0;  // 0 or less: no gun
  float AnalyticsTime = kAnalyticsMinute;
  int CurrentAnalyticMinutes = 0;
  bool AnalyticsTimeFreeze = false;
  int videoonoff = 0;
  bool PlayerRobotMode = false;
  bool PlayerCarMode = false;
  bool PlayerFlightMode = false;
  bool PlayerHorseMode = false;
  bool IsTimeStop = false;
  bool isVideoPlaying = false;
  bool isCutScenePlaying = false;
  bool MapNavigationActive = false;
  bool OnQuest = false;  // set while a quest is being played
  int CurrentQuest = 0;
  bool HealthPickUpActive = false;
  bool TrafficRobotActive = false;
  bool MobActive = false;

  // Phone-call countdowns, seconds; taken from the remote game data at start-up.
  float CallScreenTimeFirstTime = 0.0f;
  float CallScreenTime = 0.0f;
  float _CallScreenTimeDefault = 0.0f;

  // Wanted level: kept current by the city's components, read by nothing.
  int WantedLevelPoints = 0;
  int ActivePoliceCars = 0;  // may go below 0
  int MaximumNumberOfPoliceCars = 2;
  // Police pools 1 to 5 by PoolNumber; the last also holds the police foot soldiers.
  std::vector<Ref<GameObject>> PolicePoolList, PolicePoolListB, PolicePoolListC, PolicePoolListD;
  std::vector<Ref<GameObject>> PolicePoolListE;
  int MaximumNumberOfFlyingEnemies = 2;
  int ActiveFlyingEnemies = 0;

  // Editor flags.
  bool TutorialActive = false;
  bool testQuest = false;
  int testCurrentLevel = 0;
  bool UseQuest = false;
  bool DeveloperTutorialWindowOverride = false;
  // The gun the run starts with (the inventory's index); content whose inventory lacks it asks for less.
  int StartingGun = kStartingGun;

  // Scene references, set by content; any of them may be missing and is then skipped.
  Ref<GameObject> ActivePlayer, RobotPlayer, CarPlayer, CarPlayerForActivation, FlyingCarPlayer, HorseModel;
  Ref<GameObject> RobotCamera, CarCamera, FlyingCarCamera, HorseCam, PlayerCamera, NewCarCamera, FlyingCamera;
  Ref<GameObject> RobotControls, CarControls, FlyingCarControls, HorseControls, AllPlayerControls, AllControls;
  Ref<GameObject> UserInterface, MasterUserInterface, IndicatorCanvas, PlayerInterface, NavigationInterface,
      InventoryInterface, HudCanvas, MapCanvas, MiniMapSmallCanvas, ObjectivePanal;
  Ref<GameObject> DeathScreen, FailedScreen, PassedScreen, PauseScreen, HurtScreen, CallScreen;
  Ref<Image> HealthFiller, EnergyFiller;
  Ref<Text> CoinsText, XpText;
  Ref<GameObject> CoinsFlashText, XPFlashText, HealthUpTextFlash, EnergyUpTextFlash, RespectFlashText,
      WantedLevelTextFlash, EnergyShield;
  Ref<Button> GroundSmashButton, EnergyLightningButton;
  Ref<Image> JumpButtonSprite;
  Ref<TouchButton> JumpButton, SprintButton, ShootButton;
  Ref<GameObject> Crosshair;
  Ref<SplashScript> Loader;  // on an inactive object; showing it loads DefaultSceneIndex
  Ref<GameObject> plzRotate;
  Ref<GameObject> RewardedVideoQuestionWindow, RewardedVideoFailureWindow, RewardedVideoSuccessWindow;
  Ref<GameObject> HealthPickUpObject;
  Ref<GameObject> TransformationSkipButton;
  Ref<GameObject> DirectionArrow;
  // The hint box of the service points and the energy warning; the texts are the scene's.
  Ref<GameObject> InteractableTutorialWindow;
  Ref<Text> InteractableTutorialText;
  std::vector<std::string> InteractableTutorialTexts;
  Ref<GameObject> BloodSpatter, HealthReviveParticles, TrafficRobot, TrafficRobotMesh;
  std::vector<Ref<GameObject>> FlyingSpawnPoints;
  std::vector<float> DistanceToFlyingSpawnPoints;
  std::vector<Ref<GameObject>> FlyingEnemyPool;
  std::vector<Ref<GameObject>> EnemyPool;  // inactive quest enemies; a reset enemy appends itself
  int QuestKillCount = 0;
  int WaveKillCount = 0;

  // Quest offers and phone calls (GameManagerCalls.cpp).
  int TotalNumberOfQuests = 0;
  Ref<QuestData> CurrentQuestData;
  Ref<QuestContainer> QuestDataHolder;
  bool CallScreenFirstTimeActive = false;  // set by content for the first call to come
  bool CallScreenTimeActive = false;
  bool isCallDecline = false;
  bool ShowIncomingQuestTime = false;
  Ref<Text> CallManagerText;
  Ref<GameObject> CallResumeButton;
  Ref<Text> QuestIncomingText, QuestIncomingTimeText;
  Ref<GameObject> QuestInstructionBox;
  Ref<Text> QuestInstructionText;
  Ref<GameObject> RobotCam, CarCam, FlyCam, animalCam;  // second cameras filming the form for the call screen
  std::shared_ptr<RenderTexture> playerViewInQuest;
  Ref<GameObject> QuestStarterObject;
  Ref<Transform> TurningTransform;
  Ref<Text> QuestVideoTextField;
  Ref<AudioSource> PopUpSound;
  Ref<GameObject> QuestWindow;

  // Quest play and completion (missions/).
  Ref<GameObject> QuestObject;          // the marker, with its QuestPlayer trigger
  Ref<GameObject> QuestDeliveryObject;  // the delivery agent, with its QuestEnding
  std::vector<Ref<GameObject>> EnemyOccupiedLocation;  // placed enemies not yet switched on
  bool QuestSpawning = false;
  Ref<GameObject> CollectibleItem;
  bool isQuestStartAtEnemyLocation = false;
  bool NotRotate = false;
  bool isButtonPressed = false;
  Ref<GameObject> QuestTransformationCTR, QuestTransformationFCTR;
  Ref<GameObject> QuestKillBox;
  Ref<Text> CurrentQuestKillsText, MaximumQuestKillsText;
  Ref<GameObject> QuestCompletedFightText;
  Ref<GameObject> QuestCollectibleItemBox;
  Ref<Text> QuestCollectibleItemBoxText;
  Ref<GameObject> QuestCompletePopup, PowerUpWindow, WinningParticles;
  Ref<Text> PowerUpText;
  Ref<Button> PopUpScreenButton;
  Ref<Text> PopUpScreenText;
  Ref<GameObject> AgentImage;
  Ref<GameObject> TrafficSystem;
  // Quest-play bookkeeping: the kill threshold's action runs once per quest, and the next wave comes when
  // the enemies the last wave really placed are down.
  bool QuestFightWon = false;
  int QuestWavePlaced = 0;

  // Form changes (GameManagerForms.cpp): the button group of each form, the particles, the videos and the
  // parked car's blocking volume.
  static constexpr float kTransformationCooldown = 2.5f;  // seconds with every button group hidden
  static constexpr float kTransformationParticlesTime = 1.0f;
  Ref<GameObject> RobotTransformationButtons, CarTransformationButtons, FlyingCarTransformationButtons,
      PantharTransformationButtons;
  Ref<GameObject> TransformationParticles;
  Vec3 TransformationParticlesPosNew{0.0f};
  Ref<GameObject> CanvasTransformation, Robot2CarVideo, Robot2HorseVideo, Horse2RobotVideo, Car2RobotVideo,
      Robot2CarRender, Robot2HorseRender, Horse2RobotRender, Car2RobotRender;
  Ref<GameObject> CarStopCollider;

  GameManager();
  ~GameManager() override;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void InitializeGame();
  void Rotateplz();
  void CalculateGameTime();

  // Health and death.
  void PlayerDamage(int Damage);
  void AddHealth(int HealthPoints);
  void UpdateHealthFiller(int Value, bool Positive);
  void CheckDeath();
  void Die();
  void ActivateFailedScreen();
  void ActivateHurtScreen();
  void CheckHurtScreenTimer();
  void ActivateHealthPickUp(Transform& Position);

  // Energy.
  void AddEnergy(int EnergyPoints);
  void ConsumeEnergy(int EnergyPoints);
  void UpdateEnergyFiller(int Value, bool Positive);
  void ToggleEnergyFunctions(bool State);

  // Hints: shows the hint box with the text of that identifier (see GameManagerHints.cpp).
  void ShowInteractableTutorialBox(int MessageIdentifier);
  void CloseInteractableTutorialBox();

  // Rewards.
  void RegisterEnemyKill(int _KillPoints);
  // A quest enemy died (Caller: its transform). Counts only while a quest runs.
  void RegisterQuestEnemyKill(Transform& Caller);
  void AddCoinsByATM();
  void FlashRespectText();
  void OpenRewardedVideoWindow();
  void NoToRewardedVideo();
  void YesToRewardedVideo();
  void AddCoinsByVideo();
  void BackFromRewardedSuccess();
  void BackFromRewardedFailure();

  // Pause, scene changes and time.
  void Pause();
  void Resume();
  void Restart();
  void Home();
  void OpenInventory();
  void CloseInventory();
  void TimerSet(bool active);
  void DisableAllListener(bool val);

  // Controls and guns.
  void ActivateGun(int _CurrentGun);
  // Ends the first special attack still running: thunder, shark, tornado attack, run smash.
  void CheckAttacks();
  // The player landed on ground tagged "Env": the moment a pending quest may start.
  void isButtonPressedFun();
  // In robot form, turns the robot to face that point.
  void RotateTowardEnemies(Transform& rotateToTransform);
  void DisableControls(bool val);
  void DisableAllAxis();
  void DisconnectStickyInput();

  // Quest offers and phone calls (GameManagerCalls.cpp). The countdowns run in the frame outside the tutorial.
  void CheckCallFirstTime();
  void CheckCallTime();
  void InitateCallScreen();
  void NextCallScreen();
  void DeclineCall();
  void callResumeMathod();
  void EnableButton();
  void InitializePreQuestData();
  void AcceptQuest();
  void DeclineQuest();
  // The countdown's shown seconds: the nearest whole number, halves to the even one.
  static int CallCountdownSeconds(float seconds);

  // Quest play and completion (missions/GameManagerQuest*.cpp).
  void ActivateQuest();
  void PlayCutSceneAgentLocation();
  void DelayForCutScene();
  void StartQuest();
  void SpawnQuestEnemies();
  void PlayQuest();
  void QuestStartDelay();
  void QuestStartDelayAfterCutScene();
  void ActivateEnemies();
  void EnablecarControlsrigidbody();
  void InstantiateQuestCollectible(Transform& Caller);
  void InstantiateQuestCollectibleScreen();
  void EnableSound();
  void DeliveryQuest();
  void DeliverQuestNow();
  void CompleteQuest();
  void FlashPowerUpText(int _QuestTextNumber);
  void DeactivateQuest();
  void EndQuest();
  void WinQuest();
  void checkButtonPressed(bool active);
  void StartQuestNow();

  // Wanted level and police dispatch: hooks the city calls; they dispatch nothing.
  void IncreaseWantedLevel(int Increase);
  void CheckWantedLevel();
  void SpawnPoliceCars();
  void WantedLevelTimer();
  void EvadePoliceCars();
  void ResetWantedLevelTimer();
  void RegisterPoliceKill(int _WantedLevelPoints);
  // The index of the second-smallest value (not the smallest); 0 for fewer than two values.
  static int GetIndexOfLowestValue(const std::vector<float>& arr);

  // Form changes. None checks the current form: the visible button group decides what the player can do.
  void TransformRobotToCar();
  void TransformRobotToFlyingCar();
  void TransformRobotToHorse();
  void TransformCarToRobot();
  void TransformCarToFlyingCar();
  void TransformCarToHorse();
  void TransformFlyingCarToRobot();
  void TransformFlyingCarToCar();
  void TransformFlyingCarToHorse();
  void TransformHorseToRobot();
  void TransformHorseToCar();
  void TransformHorseToFlyingCar();
  void TransformRobotToCarTutorial();
  void TransformCarToFlyingCarTutorial();
  void TransformFlyingCarToRobotTutorial();
  void TransformCarToHorseTutorial();
  void ActivateRobotTransformationButtons();
  void ActivateCarTransformationButtons();
  void ActivateFlyingCarTransformationButtons();
  void ActivatePantharTransformationButtons();
  void TurnOffTransformationParticles();
  void DelayDeactiveVideo();
  void MakeRigidBodyOnOff(bool onOff);
  void LockFlyingCarCamera(float UnlockTime);
  void UnlockFlyingCarCamera();
  void NosPressed(bool nosOn);
  void SpawnFlyingEnemies();
  // Logs each reference the form changes need that the scene did not wire; run once at scene start.
  void CheckFormReferences();
  struct FormChange;  // one row of the change table

  // The tuning maximum of health, from the remote game data.
  int PlayerHealth() const;

 private:
  // The remote record through its manager, or the built-in defaults when there is none.
  const ServerGameData& GameData() const;
  Sequence wfsShowAds();
  void SetCurrentFormListenerEnabled(bool enabled);
  void PlaySadMusic();
  void StoreCoins();
  void ShowCoins();
  void ShowXP();
  void RegisterDebugCommands();
  void RegisterAimCommand();
  void RegisterTraceState();
  // Calls: the quest record of CurrentQuest, whether the gameplay intro is done, the "call" trace value.
  void SelectQuestData();
  bool CallIntroDone() const;
  void UpdateCallTrace();
  bool call_traced_ = false;
  // The quest-play debug command and trace keys (missions/GameManagerQuestDebug.cpp).
  void RegisterQuestPlayDebug();
  // Names of the shown screens and windows, for the "screens" trace value.
  std::vector<std::string> ShownScreens() const;

  SequenceHandle show_ads_;
  // Form changes.
  void RunFormChange(const FormChange& change);
  void CancelPendingTransformationButtons();
  Sequence wfsActivateFlyingCarTransformationButtons();
  Sequence wfsTurnOffTransformationParticles();
  SequenceHandle activate_flying_buttons_, particles_off_;
};

}  // namespace mc
