// GameManager start-up, the frame loop and the play-minute analytics tick.
#include "core/GameManager.h"

#include "core/GameManagerHelpers.h"
#include "core/PlayerPrefsKeys.h"
#include "core/PrefIndex.h"
#include "frontend/QuenvaryDataManager.h"
#include "frontend/ServerGameData.h"
#include "platform/audio/AudioListener.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Text.h"
#include "services/PellimorAdsHelperClass.h"

namespace mc {

namespace keys = PlayerPrefsKeys;
using namespace game_manager_detail;

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

const ServerGameData& GameManager::GameData() const {
  static const ServerGameData kBuiltIn;
  if (QuenvaryDataManager* data = QuenvaryDataManager::Instance.Get()) return data->serverGameData;
  return kBuiltIn;
}

int GameManager::PlayerHealth() const {
  const int health = GameData().PlayerHealth;
  if (health > 0) return health;
  // The fetched record is checked on arrival; only a content-made record can get here.
  static const int kFallback = ServerGameData{}.PlayerHealth;
  return kFallback;
}

void GameManager::OnCreate() {
  Instance = RefTo(this);
  Engine& engine = GetEngine();
  engine.SetTimeScale(1.0f);

  const ServerGameData& data = GameData();
  if (data.PlayerHealth <= 0)
    GetLog().Warning("GameManager: PlayerHealth " + std::to_string(data.PlayerHealth) + " is not above 0; using " +
                     std::to_string(PlayerHealth()));
  CallScreenTimeFirstTime = static_cast<float>(data.firstCallTime);
  CallScreenTime = static_cast<float>(data.SecondCallTime);
  _CallScreenTimeDefault = static_cast<float>(data.SecondCallTime);
  videoonoff = data.TransformationVideoValue;

  // The chain wraps after the last quest. Any other value outside the chain (a damaged or hand-edited
  // store) starts it again the same way, with a log line.
  const int stored_quest = engine.Prefs().GetInt(keys::kCurrentQuest, 0);
  CurrentQuest = stored_quest;
  if (stored_quest < 0 || stored_quest >= kQuestCount) {
    if (stored_quest != kQuestCount)
      GetLog().Warning("GameManager: stored CurrentQuest " + std::to_string(stored_quest) +
                       " is outside the chain of " + std::to_string(kQuestCount) +
                       " quests; starting the chain again at 0");
    engine.Prefs().SetInt(keys::kCurrentQuest, 0);
    CurrentQuest = 0;
  }

  if (!TutorialActive) InitializeGame();
  PellimorAdsHelperClass::LoadAllAds();

  RegisterDebugCommands();
  RegisterAimCommand();
  RegisterTraceState();
  RegisterQuestPlayDebug();
}

void GameManager::InitializeGame() {
  const int max_health = PlayerHealth();
  Health = max_health;
  Energy = kMaxEnergy;
  EnergyUnit = kEnergyUnit;
  HealthUnit = 1.0f / static_cast<float>(max_health);

  PrefStore& prefs = GetEngine().Prefs();
  Coins = prefs.GetInt(keys::kCoins, 0);
  XP = prefs.GetInt(keys::kXP, 0);
  ShowCoins();
  ShowXP();

  // CurrentQuest indexes the quest list, so the editor override is held to the list as well.
  if (testQuest) CurrentQuest = ClampIndex(testCurrentLevel, 0, kQuestCount - 1, "testCurrentLevel", GetLog());
  SelectQuestData();

  Invoke(&GameManager::Rotateplz, kRotateplzDelay);

  if (GameObject* skip = TransformationSkipButton.Get()) {
    if (videoonoff == 0) skip->SetActive(false);
    if (videoonoff == 1) skip->SetActive(true);
  }
  PellimorAdsHelperClass::ShowSmartBanner();
}

void GameManager::OnStart() {
  if (!TutorialActive) {
    // Bridge until the gameplay intro is built: the intro that stores "GamePlayFirstRun" on its end does not
    // exist yet, so the first start counts it as done and the first call comes firstCallTime seconds after
    // the scene starts.
    PrefStore& prefs = GetEngine().Prefs();
    if (prefs.GetInt(keys::kGamePlayFirstRun, 0) == 0) prefs.SetInt(keys::kGamePlayFirstRun, 1);
    LogAnalytics("Gameplay");
    ActivateGun(StartingGun);
  }
  PlayerRobotMode = true;
  AudioListener::SetVolume(GetEngine(), 1.0f);
  CheckFormReferences();
}

void GameManager::OnUpdate() {
  if (!TutorialActive) {
    CheckHurtScreenTimer();
    CheckCallFirstTime();
    CheckCallTime();
    if (!AnalyticsTimeFreeze) CalculateGameTime();
  }
  UpdateCallTrace();
  // The arrow points along the quest route in flight; the route's end point comes with the minimap.
  if (GameObject* arrow = DirectionArrow.Get()) {
    const bool wanted = PlayerFlightMode && OnQuest && !TutorialActive;
    if (arrow->ActiveSelf() != wanted) arrow->SetActive(wanted);
  }
}

void GameManager::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void GameManager::CalculateGameTime() {
  // Real time: the minutes keep counting while the time scale is 0 (pause, failed screen).
  AnalyticsTime -= GetTime().UnscaledDeltaTime();
  if (AnalyticsTime > 0.0f) return;
  AnalyticsTimeFreeze = true;
  AnalyticsTime = kAnalyticsMinute;
  ++CurrentAnalyticMinutes;
  LogAnalytics("PlayMins" + std::to_string(CurrentAnalyticMinutes));
  AnalyticsTimeFreeze = false;
}

void GameManager::Rotateplz() {
  GameObject* player = ActivePlayer.Get();
  GameObject* target = plzRotate.Get();
  if (player && target) player->GetTransform().LookAt(target->GetTransform().Position());
}

void GameManager::ShowCoins() {
  if (Text* text = CoinsText.Get()) text->SetText(std::to_string(Coins));
}

void GameManager::ShowXP() {
  if (Text* text = XpText.Get()) text->SetText(std::to_string(XP));
}

void GameManager::StoreCoins() {
  // Each write is committed at once, so coins survive quitting right after a kill.
  GetEngine().Prefs().SetInt(keys::kCoins, Coins);
}

}  // namespace mc
