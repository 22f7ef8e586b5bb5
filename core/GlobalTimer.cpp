// GlobalTimer: the countdown in game time, the unlock, the badge's place per scene and the secret-mode
// scene changes.
#include "core/GlobalTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "core/GameManagerHelpers.h"
#include "core/PlayerPrefsKeys.h"
#include "frontend/QuenvaryDataManager.h"
#include "services/AdManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace mc {

using game_manager_detail::LogAnalytics;
using game_manager_detail::Show;

namespace {

// Runs one countdown that outlives scene changes and, at zero, stores the unlock and shows the
// unlocked screen. OnStart picks the length and subscribes to scene loads; OnUpdate then ticks the
// clock and feeds the loading bar. Scene changes here go through StartLoad, which raises IsLoading
// and the loading screen, and OnSceneLoaded takes both down again and schedules MoveBadge for the
// new scene.
constexpr float kBadgeMoveDelay = 1.0f;  // game seconds after a scene load

void ShowImage(const Ref<Image>& image, bool shown) {
  if (Image* i = image.Get()) i->Owner().SetActive(shown);
}

}  // namespace

// The handler captures this, so it must go before the object does. A duplicate returns early from
// OnStart, never subscribes and has nothing to remove.
GlobalTimer::~GlobalTimer() {
  if (subscribed_) GetEngine().SceneLoaded.Remove(scene_loaded_);
}

void GlobalTimer::OnCreate() {
  // One countdown per app run: a copy that arrives with a later scene goes.
  if (Instance) {
    // The whole hierarchy goes, not just this object, matching the root that is kept across loads
    // below.
    GetEngine().Destroy(GetTransform().Root().Owner());
    return;
  }
  Instance = RefTo(this);
  GetEngine().DontDestroyOnLoad(GetTransform().Root().Owner());
}

void GlobalTimer::OnDestroy() {
  if (Instance.Get() == this) Instance = {};
}

void GlobalTimer::OnStart() {
  if (Instance.Get() != this) return;
  // The fallback length comes from a default-constructed ServerGameData, used when there is no
  // data manager or its value is zero or negative.
  static const int kBuiltInSeconds = ServerGameData{}.SecretModeTimer;
  int seconds = kBuiltInSeconds;
  if (const QuenvaryDataManager* data = QuenvaryDataManager::Instance.Get()) seconds = data->serverGameData.SecretModeTimer;
  // A countdown of zero would unlock the secret mode on the first frame, for good.
  if (seconds <= 0) {
    GetEngine().GetLog().Warning("GlobalTimer: SecretModeTimer " + std::to_string(seconds) +
                                 " is not a countdown; using " + std::to_string(kBuiltInSeconds) + " s");
    seconds = kBuiltInSeconds;
  }
  maxGlobalTimer = currentGlobalTimer = static_cast<float>(seconds);
  if (TimerText) TimerText->SetText(FormatCountdown(currentGlobalTimer));
  scene_loaded_ = GetEngine().SceneLoaded.Add([this](Scene& scene) { OnSceneLoaded(scene); });
  subscribed_ = true;
  // An unlock stored by an earlier run stops the clock here, so OnUpdate never counts down to a
  // second unlock.
  if (GetEngine().Prefs().GetInt(PlayerPrefsKeys::kSecretModeUnlocked) == 1) {
    IsTimerStop = true;
    ShowImage(TimerImage, false);
  }
  // Places the badge for the scene that is already active; later ones are handled through
  // OnSceneLoaded.
  MoveBadge();
}

std::string GlobalTimer::FormatCountdown(float seconds) {
  // The minutes and seconds parts of the duration, as a clock shows them; never below zero.
  const long long whole = std::max(0LL, static_cast<long long>(std::floor(seconds)));
  char text[16];
  std::snprintf(text, sizeof text, "%02lld:%02lld", (whole / 60) % 60, whole % 60);
  return text;
}

void GlobalTimer::OnUpdate() {
  if (!IsTimerStop) {
    currentGlobalTimer -= GetTime().DeltaTime();
    if (Text* text = TimerText.Get()) text->SetText(FormatCountdown(currentGlobalTimer));
    // The label is rounded down, so it can read "00:00" for up to a second before this fires.
    if (currentGlobalTimer <= 0.0f) Unlock();
  }
  // SetBool can raise IsLoading without a load, so the handle is checked as well.
  if (IsLoading && LoaderSync)
    if (Image* filler = LoadingFiller.Get()) filler->SetFillAmount(LoaderSync->Progress());
}

// The stored 1 keeps later runs unlocked, while IsTimerStop ends the countdown in this one;
// without it OnUpdate would call this again on the next frame.
void GlobalTimer::Unlock() {
  for (AudioSource* source : GetEngine().FindAll<AudioSource>(true)) source->SetEnabled(false);
  Show(modeUnlockedScreen, true);
  GetEngine().Prefs().SetInt(PlayerPrefsKeys::kSecretModeUnlocked, 1);
  ShowImage(TimerImage, false);
  LogAnalytics("SM_TC");
  IsTimerStop = true;
}

void GlobalTimer::OnSceneLoaded(Scene& /*scene*/) {
  Show(loadingScreen, false);
  // A load started from the pause screen leaves the time scale at 0. It has to be 1 again for the
  // new scene to run and for the MoveBadge delay, which counts game seconds, to elapse.
  GetEngine().SetTimeScale(1.0f);
  if (Image* filler = LoadingFiller.Get()) filler->SetFillAmount(0.0f);
  IsLoading = false;
  Invoke(&GlobalTimer::MoveBadge, kBadgeMoveDelay);
}

// Copies the layout of the anchor entry named after the active scene. A scene with no entry leaves
// the badge where it was, and if several entries match, the last one wins.
void GlobalTimer::MoveBadge() {
  const Scene* active = GetEngine().ActiveScene();
  Image* badge = TimerImage.Get();
  if (!active || !badge) return;
  for (const TimerAnchors& anchor : timerImageAnchors) {
    const RectTransform* rect = anchor.RectTrans.Get();
    if (anchor.name != active->Name() || !rect) continue;
    if (RectTransform* own = badge->Owner().GetComponent<RectTransform>()) {
      own->SetAnchors(rect->AnchorMin(), rect->AnchorMax());
      own->SetPivot(rect->Pivot());
      own->SetAnchoredPosition(rect->AnchoredPosition());
    }
    badge->GetTransform().SetLocalRotation(rect->GetTransform().LocalRotation());
  }
}

// Alpha alone would leave an invisible group still catching touches, so raycasts and interaction
// switch with it.
void GlobalTimer::OpacityTime(bool val) {
  CanvasGroup* group = _CanvasGroup.Get();
  if (!group) return;
  group->SetAlpha(val ? 1.0f : 0.0f);
  group->SetBlocksRaycasts(val);
  group->SetInteractable(val);
}

// Sets the GameManager's flag, the one TimerSet writes; this countdown has its own, IsTimerStop.
void GlobalTimer::StopCallTimer(bool active) {
  if (GameManager* gm = GameManager::Instance.Get()) gm->IsTimeStop = active;
}

void GlobalTimer::PauseGame() {
  Show(pauseScreen, true);
  GetEngine().SetTimeScale(0.0f);
  if (AdManager* ads = AdManager::Instance.Get()) {
    ads->HideAllBanner();
    ads->ShowRectBanner();
  }
}

void GlobalTimer::ResumeGame() {
  Show(pauseScreen, false);
  GetEngine().SetTimeScale(1.0f);
  if (AdManager* ads = AdManager::Instance.Get()) {
    ads->HideAllBanner();
    ads->ShowSmartBanner();
  }
}

// The ad manager is looked up when the delay ends, not when the call is made.
void GlobalTimer::CallAdWithDelay(float t) { Invoke(&GlobalTimer::CheckAdTimeNow, t); }

void GlobalTimer::CheckAdTimeNow() {
  if (AdManager* ads = AdManager::Instance.Get()) ads->CheckAdTime();
}

void GlobalTimer::StartLoad(int index) {
  // One load at a time: a second press while loading would build the scene twice.
  if (LoaderSync && !LoaderSync->IsDone() && !LoaderSync->Failed()) return;
  Show(pauseScreen, false);
  Show(modeUnlockedScreen, false);
  LoaderSync = GetEngine().LoadSceneAsync(index);
  if (LoaderSync) LoaderSync->SetAllowActivation(true);
  IsLoading = true;
  Show(loadingScreen, true);
}

// Loads the same scene as LoadSecretMode but logs no event.
void GlobalTimer::RestartGame() { StartLoad(secretModeIndex); }

void GlobalTimer::Home() {
  StartLoad(homeIndex);
  LogAnalytics("SM_TO_HM");
}

void GlobalTimer::LoadMainGamePlay() {
  StartLoad(gamePlayIndex);
  LogAnalytics("SM_TO_GP");
}

void GlobalTimer::LoadGamePlayWithTime(float t) { Invoke(&GlobalTimer::LoadMainGamePlay, t); }

void GlobalTimer::LoadSecretMode() {
  StartLoad(secretModeIndex);
  LogAnalytics("GP_TO_SM");
}

// Only gates the loading bar in OnUpdate; it neither starts nor stops a load.
void GlobalTimer::SetBool(bool active) { IsLoading = active; }

void GlobalTimer::EnableObjectWithTime(float t) { Invoke(&GlobalTimer::ShowOkButton, t); }

void GlobalTimer::ShowOkButton() { Show(OkButton, true); }

void GlobalTimer::CloseUnlockedScreen() { Show(modeUnlockedScreen, false); }

void GlobalTimer::ShowBadge(bool shown) {
  if (IsTimerStop && shown) return;  // an unlocked mode has no countdown to show
  ShowImage(TimerImage, shown);
}

}  // namespace mc

namespace mc {

// A missing key reads as 0 and so brings the badge back. ShowBadge still refuses once the
// countdown has stopped, whatever this key holds.
void GlobalTimer::RestoreBadgeAfterScreen() {
  if (GetEngine().Prefs().GetInt(PlayerPrefsKeys::kOpenScrectBtn, 0) != 1) ShowBadge(true);
}

}  // namespace mc
