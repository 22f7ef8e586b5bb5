// ATMTrigger: coins once per recharge, the coin shower and the ATM hint.
#include "core/ATMTrigger.h"

#include "core/GameManager.h"
#include "core/GameManagerHelpers.h"
#include "core/PlayerPrefsKeys.h"
#include "frontend/SoundManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"

namespace mc {

void ATMTrigger::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag("Player") || Once) return;
  Once = true;
  game_manager_detail::Show(Particles, false);
  GameManager* gm = GameManager::Instance.Get();
  if (gm) gm->AddCoinsByATM();
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayATMSound();
  // A shower still playing from an earlier use is shown again from its start.
  if (GameObject* shower = CoinShower.Get()) {
    shower->SetActive(false);
    shower->SetActive(true);
  }
  PrefStore& prefs = GetEngine().Prefs();
  if (gm && prefs.GetInt(PlayerPrefsKeys::kATMTutorial) != 1 && !gm->DeveloperTutorialWindowOverride) prefs.SetInt(PlayerPrefsKeys::kATMTutorial, 1);
  // The ATM's hint shows on every use.
  if (gm) gm->ShowInteractableTutorialBox(kHintBox);
  game_manager_detail::LogAnalytics("ATMAccessed");
  Invoke(&ATMTrigger::RechargeATM, ATMRechargeTime);
}

void ATMTrigger::RechargeATM() {
  Once = false;
  game_manager_detail::Show(Particles, true);
}

}  // namespace mc
