// EnergyChargerTrigger: full energy once per recharge and the first-use hint.
#include "core/EnergyChargerTrigger.h"

#include "core/GameManager.h"
#include "core/GameManagerHelpers.h"
#include "core/PlayerPrefsKeys.h"
#include "frontend/SoundManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"

namespace mc {

void EnergyChargerTrigger::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag("Player") || Once) return;
  Once = true;
  game_manager_detail::Show(Particles, false);
  GameManager* gm = GameManager::Instance.Get();
  if (gm) gm->AddEnergy(GameManager::kMaxEnergy);
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayEnergyChargerSound();
  PrefStore& prefs = GetEngine().Prefs();
  if (gm && prefs.GetInt(PlayerPrefsKeys::kEnergyChargerTutorial) != 1) {
    // The developer override keeps the flag unstored, so the hint shows on every use.
    if (!gm->DeveloperTutorialWindowOverride) prefs.SetInt(PlayerPrefsKeys::kEnergyChargerTutorial, 1);
    gm->ShowInteractableTutorialBox(kHintBox);
  }
  game_manager_detail::LogAnalytics("EnergyChargerAccessed");
  Invoke(&EnergyChargerTrigger::RechargeEnergyCharger, EnergyRechargeTime);
}

void EnergyChargerTrigger::RechargeEnergyCharger() {
  Once = false;
  game_manager_detail::Show(Particles, true);
}

}  // namespace mc
