// FoodStallTrigger: health once per recharge, the vendor's hand-over and the first-use hint.
#include "core/FoodStallTrigger.h"

#include "core/GameManager.h"
#include "core/GameManagerHelpers.h"
#include "core/PlayerPrefsKeys.h"
#include "frontend/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Serves the player once, then keeps the stall shut through Once until the delayed
// RechargeFoodStall call opens it and shows the particles again. Manager, sound and vendor are
// each passed over when absent.
void FoodStallTrigger::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag("Player") || Once) return;
  Once = true;
  game_manager_detail::Show(Particles, false);
  GameManager* gm = GameManager::Instance.Get();
  if (gm) gm->AddHealth(HealthPoints);
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayHealthPickUpSound();
  if (Animator* vendor = SalesWoman.Get()) vendor->SetTrigger("GiveHealth");
  PrefStore& prefs = GetEngine().Prefs();
  if (gm && prefs.GetInt(PlayerPrefsKeys::kHealthStandTutorial) != 1) {
    // With the developer override on, the flag stays unstored, so the hint and its log entry
    // return on every use.
    if (!gm->DeveloperTutorialWindowOverride) prefs.SetInt(PlayerPrefsKeys::kHealthStandTutorial, 1);
    gm->ShowInteractableTutorialBox(kHintBox);
    // Logged only while the first-use flag is not yet stored.
    game_manager_detail::LogAnalytics("FoodStallAccessed");
  }
  // Outside the hint branch because every accepted use must schedule the reopening, or Once would
  // stay set.
  Invoke(&FoodStallTrigger::RechargeFoodStall, FoodStallRechargeTime);
}

void FoodStallTrigger::RechargeFoodStall() {
  Once = false;
  game_manager_detail::Show(Particles, true);
}

}  // namespace mc
