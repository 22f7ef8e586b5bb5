// AdManager: the forced interstitial's countdown and its windows.
#include "services/AdManager.h"

#include "core/GameManager.h"
#include "core/PlayerPrefsKeys.h"
#include "frontend/QuenvaryDataManager.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/AdsManagerWrapper.h"
#include "services/HouseAdView.h"
#include "services/PellimorAdsHelperClass.h"

namespace mc {
namespace {

// Runs a repeating cycle that interrupts play with an interstitial. OnUpdate counts down until
// CheckAdTime stops the timer and starts a sequence that announces the ad, and CallScreenAD then
// shows it or opens the no-ad window. TapToContinue and NoAdsToDisplayBack complete the cycle by
// refilling TimeToDisplayAd and starting the timer again. AdTimeStart separates the two halves:
// true while counting, false from CheckAdTime until one of those two calls.
void AdManagerShow(const Ref<GameObject>& o, bool shown) {
  if (GameObject* object = o.Get()) object->SetActive(shown);
}

}  // namespace

void AdManager::OnCreate() {
  if (!Instance) Instance = RefTo(this);
}

void AdManager::OnDestroy() {
  // Only the registered instance clears the reference, so destroying a second one leaves the first
  // reachable.
  if (Instance.Get() == this) Instance = {};
}

float AdManager::ForceInterval() const {
  static const ServerGameData kBuiltIn;
  const QuenvaryDataManager* data = QuenvaryDataManager::Instance.Get();
  // Without a data manager the built-in interval applies. The test below also replaces values up
  // to and including 1: 0.5 gives the built-in interval, 1.5 is kept.
  const float interval = data ? data->serverGameData.TimeToForceDisplayAd : kBuiltIn.TimeToForceDisplayAd;
  // A zero or negative interval from remote data would force an ad every frame.
  return interval > 1.0f ? interval : kBuiltIn.TimeToForceDisplayAd;
}

// Alternates through a stored flag: with nothing stored it reads 0, yields false and stores 1; the
// next call reads 1, yields true and stores 0. A new instance goes on from the stored value.
void AdManager::FlipAlternateAd() {
  PrefStore& prefs = GetEngine().Prefs();
  if (prefs.GetInt(PlayerPrefsKeys::kAlternateAd, 0) == 1) {
    AlternateAd = true;
    prefs.SetInt(PlayerPrefsKeys::kAlternateAd, 0);
  } else {
    AlternateAd = false;
    prefs.SetInt(PlayerPrefsKeys::kAlternateAd, 1);
  }
}

void AdManager::OnStart() {
  TimeToDisplayAd = ForceInterval();
  FlipAlternateAd();
  if (!IsScretMode && !gm) {
    if (GameManager* game = GetEngine().FindFirst<GameManager>()) gm = game->RefTo(game);
  }
}

void AdManager::OnUpdate() {
  // The per-frame value goes to the log only when ads debugging is on.
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get(); ads && ads->debugAds)
    GetLog().Info("TimeToDisplayAd " + std::to_string(TimeToDisplayAd));
  if (!AdTimeStart) return;
  // Test mode runs on its own counter and returns early, so IsTimeOff does not hold it back.
  if (test) {
    testValue -= GetTime().DeltaTime();
    if (testValue <= 0.0f) CheckAdTime();
    return;
  }
  if (IsTimeOff) return;
  TimeToDisplayAd -= GetTime().DeltaTime();
  if (TimeToDisplayAd <= 0.0f) CheckAdTime();
}

void AdManager::CheckAdTime() {
  const float counted = test ? testValue : TimeToDisplayAd;
  // Makes a call from elsewhere harmless while time remains: nothing changes until the active
  // counter reaches zero.
  if (counted > 0.0f) return;
  // The counter stays at or below zero until a button refills it, so without this the next update
  // would start the sequence over.
  AdTimeStart = false;
  // Play stops under the ad screens (nothing may hurt the player meanwhile); both buttons that close them
  // set the time scale back to 1, and the countdown runs in real time.
  GetEngine().SetTimeScale(0.0f);
  AdManagerShow(WaitingForAdWindow, true);
  // Two running countdowns would write to the same text and both end in CallScreenAD.
  StopSequence(countdown_);
  countdown_ = StartSequence(StartShowingAd());
}

void AdManager::SayCountdown(const char* line) {
  if (Text* text = timeText.Get()) text->SetText(line);
}

Sequence AdManager::StartShowingAd() {
  SayCountdown("SHOWING AD IN : 3");
  // A game-time wait would never finish at time scale 0. The steps add up to 3.3 seconds before
  // CallScreenAD.
  co_await WaitRealtime(1.0f);
  SayCountdown("SHOWING AD IN : 2");
  co_await WaitRealtime(1.0f);
  SayCountdown("SHOWING AD IN : 1");
  co_await WaitRealtime(1.0f);
  SayCountdown("SHOWING AD");
  co_await WaitRealtime(0.3f);
  CallScreenAD();
}

void AdManager::CallScreenAD() {
  AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get();
  // A miss here also starts a load when none is under way, so a later round may find an ad ready.
  if (ads && ads->IsInterstitialAvailable()) {
    PellimorAdsHelperClass::HideSmartBanner();
    // The ad can outlast this object, so the callback holds a Ref and looks the manager up again
    // instead of capturing this.
    Ref<AdManager> self = RefTo(this);
    PellimorAdsHelperClass::ShowVideoAd([self] {
      AdManager* manager = self.Get();
      if (!manager) return;
      AdManagerShow(manager->BGB, false);
      if (Text* text = manager->timeText.Get()) text->SetText("");
      AdManagerShow(manager->WaitingForAdWindow, false);
      AdManagerShow(manager->TapToContinueWindow, true);
    });
    if (Image* image = WaitingForAdImage.Get()) image->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    AdManagerShow(BGB, true);
  } else {
    AdManagerShow(WaitingForAdWindow, false);
    AdManagerShow(NoAdToDisplayWindow, true);
  }
}

void AdManager::TapToContinue() {
  FlipAlternateAd();
  AdTimeStart = true;
  TimeToDisplayAd = ForceInterval();
  GetEngine().SetTimeScale(1.0f);
  AdManagerShow(TapToContinueWindow, false);
  AdManagerShow(WaitingForAdWindow, false);
}

// Leaves AlternateAd as it was; only the path after a shown ad flips it.
void AdManager::NoAdsToDisplayBack() {
  AdManagerShow(NoAdToDisplayWindow, false);
  AdManagerShow(WaitingForAdWindow, false);
  TimeToDisplayAd = ForceInterval();
  AdTimeStart = true;
  GetEngine().SetTimeScale(1.0f);
}

void AdManager::ShowSmartBanner() {
  PellimorAdsHelperClass::ShowSmartBanner();
  GetLog().Info("ShowSmartBanner");
}

void AdManager::HideAllBanner() { PellimorAdsHelperClass::HideAllBannerAds(); }

std::vector<std::string> AdManager::ShownWindows() const {
  std::vector<std::string> names;
  for (const Ref<GameObject>* o : {&WaitingForAdWindow, &NoAdToDisplayWindow, &TapToContinueWindow})
    if (GameObject* object = o->Get(); object && object->ActiveInHierarchy()) names.push_back(object->Name());
  return names;
}

void AppendShownAdWindows(std::vector<std::string>& names) {
  // The loop keeps the returned vector alive until it ends, so its strings can be moved out.
  if (AdManager* manager = AdManager::Instance.Get())
    for (std::string& name : manager->ShownWindows()) names.push_back(std::move(name));
  // Does not depend on the scheduler: a house ad is listed even where no AdManager exists.
  if (AdsManagerWrapper* ads = AdsManagerWrapper::Instance.Get())
    if (HouseAdView* view = ads->GetComponent<HouseAdView>())
      for (GameObject* window : {view->BannerWindow(), view->FullScreenWindow()})
        if (window && window->ActiveInHierarchy()) names.push_back(window->Name());
}

}  // namespace mc
