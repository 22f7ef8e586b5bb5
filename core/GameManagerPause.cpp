// GameManager pause and resume, the inventory's time stop, the listener switches and the scene changes.
#include "core/GameManager.h"

#include "core/GameManagerHelpers.h"
#include "frontend/SplashScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioListenerComponent.h"
#include "platform/runtime/Engine.h"
#include "services/PellimorAdsHelperClass.h"

namespace mc {

using namespace game_manager_detail;

namespace {

// Halts and restarts play by setting the engine's time scale, and leaves the scene by handing a
// scene index to the loader object. Pause swaps the HUD for the pause screen at once, but game
// time runs on until the show_ads_ sequence finishes its wait; Resume cancels that sequence and
// puts the HUD back. The inventory stops time directly, with no wait and no ad.
void LoadThroughLoader(const Ref<SplashScript>& loader, int index, Log& log) {
  SplashScript* splash = loader.Get();
  if (!splash) {
    log.Warning("GameManager: no Loader in this scene; scene " + std::to_string(index) + " is not loaded");
    return;
  }
  // The index goes in before the object is switched on, so code that runs on activation already
  // finds the scene to load.
  splash->DefaultSceneIndex = index;
  splash->Owner().SetActive(true);
}

}  // namespace

void GameManager::Pause() {
  Show(IndicatorCanvas, false);
  Show(AllControls, false);
  Show(MapCanvas, false);
  Show(NavigationInterface, false);
  Show(PauseScreen, true);
  // A second pause restarts the wait instead of running two.
  StopSequence(show_ads_);
  show_ads_ = StartSequence(wfsShowAds());
  DisconnectStickyInput();
  SetCurrentFormListenerEnabled(false);
}

Sequence GameManager::wfsShowAds() {
  // Game time, so a resume within the wait never stops time or asks for an ad.
  co_await Wait(kPauseAdDelay);
  GetEngine().SetTimeScale(0.0f);
  PellimorAdsHelperClass::ShowVideoAd();
}

// Time scale 1 is set even when the wait had not run out and time never stopped, so both cases end
// in the same state.
void GameManager::Resume() {
  GetEngine().SetTimeScale(1.0f);
  StopSequence(show_ads_);
  Show(PauseScreen, false);
  Show(IndicatorCanvas, true);
  Show(AllControls, true);
  Show(MapCanvas, true);
  Show(NavigationInterface, true);
  DisconnectStickyInput();
  SetCurrentFormListenerEnabled(true);
}

// The first mode flag that is set wins, in the order flight, car, robot, horse. With no flag set,
// or no camera or listener found, nothing changes.
void GameManager::SetCurrentFormListenerEnabled(bool enabled) {
  AudioListenerComponent* listener = nullptr;
  if (PlayerFlightMode) {
    if (GameObject* camera = FlyingCarCamera.Get()) listener = camera->GetComponent<AudioListenerComponent>();
  } else if (PlayerCarMode) {
    if (GameObject* camera = CarCamera.Get()) listener = camera->GetComponentInChildren<AudioListenerComponent>(true);
  } else if (PlayerRobotMode) {
    if (GameObject* camera = RobotCamera.Get()) listener = camera->GetComponent<AudioListenerComponent>();
  } else if (PlayerHorseMode) {
    if (GameObject* camera = HorseCam.Get()) listener = camera->GetComponent<AudioListenerComponent>();
  }
  if (listener) listener->SetEnabled(enabled);
}

void GameManager::Restart() { LoadThroughLoader(Loader, kGameplaySceneIndex, GetLog()); }

void GameManager::Home() { LoadThroughLoader(Loader, kMainMenuSceneIndex, GetLog()); }

void GameManager::OpenInventory() {
  Show(InventoryInterface, true);
  GetEngine().SetTimeScale(0.0f);
}

void GameManager::CloseInventory() {
  Show(InventoryInterface, false);
  GetEngine().SetTimeScale(1.0f);
}

void GameManager::TimerSet(bool active) { IsTimeStop = active; }

// The flag is inverted on the way: true lets audio run, false pauses it.
void GameManager::DisableAllListener(bool val) { AudioListener::SetPaused(GetEngine(), !val); }

}  // namespace mc
