// GameManager health, the hurt overlay, death, the failed screen and the health pickup.
#include "core/GameManager.h"

#include <algorithm>

#include "core/GameManagerHelpers.h"
#include "frontend/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"
#include "services/PellimorAdsHelperClass.h"

namespace mc {

using namespace game_manager_detail;

void GameManager::PlayerDamage(int Damage) {
  if (PlayerInvincible) return;
  Health = AddSaturated(Health, -static_cast<long long>(Damage));
  UpdateHealthFiller(Damage, false);
  if (Health <= 0) Die();
  // Hits after death still lower the bar and flash the overlay; Die itself runs once.
  ActivateHurtScreen();
}

void GameManager::AddHealth(int HealthPoints) {
  Health = static_cast<int>(std::min<long long>(static_cast<long long>(Health) + HealthPoints, PlayerHealth()));
  // The bar rises by the whole amount even when health was capped; the fill stops at full by itself.
  UpdateHealthFiller(HealthPoints, true);
  ShowIfHidden(HealthUpTextFlash);
}

void GameManager::UpdateHealthFiller(int Value, bool Positive) {
  Image* bar = HealthFiller.Get();
  if (!bar) return;
  const float change = HealthUnit * static_cast<float>(Value);
  bar->SetFillAmount(bar->FillAmount() + (Positive ? change : -change));
}

void GameManager::CheckDeath() {
  if (Health <= 0) Die();
}

void GameManager::Die() {
  if (Dead) return;
  Show(DeathScreen, true);
  if (PlayerRobotMode)
    if (GameObject* player = ActivePlayer.Get())
      if (Animator* animator = player->GetComponent<Animator>()) animator->SetTrigger("Dead");
  Show(RobotControls, false);
  Show(CarControls, false);
  Show(FlyingCarControls, false);
  AudioListener::SetVolume(GetEngine(), 0.0f);
  PlaySadMusic();
  Show(CallScreen, false);
  Show(UserInterface, true);
  // Brings the current form's panel straight back; only the other forms' panels stay hidden.
  DisableControls(true);
  LogAnalytics("PlayerDead");
  Invoke(&GameManager::ActivateFailedScreen, kFailedScreenDelay);
  Dead = true;
}

void GameManager::PlaySadMusic() {
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlaySadBGM();
}

void GameManager::ActivateFailedScreen() {
  GetEngine().SetTimeScale(0.0f);
  PellimorAdsHelperClass::ShowVideoAd();
  Show(MapCanvas, false);
  Show(FailedScreen, true);
}

void GameManager::ActivateHurtScreen() {
  HurtScreenTimer = kHurtScreenFrames;
  ShowIfHidden(HurtScreen);
}

void GameManager::CheckHurtScreenTimer() {
  GameObject* screen = HurtScreen.Get();
  if (!screen || !screen->ActiveSelf()) return;
  // Counted in rendered frames, not seconds.
  if (--HurtScreenTimer <= 0) screen->SetActive(false);
}

void GameManager::ActivateHealthPickUp(Transform& Position) {
  GameObject* pickup = HealthPickUpObject.Get();
  if (!pickup || HealthPickUpActive) return;
  pickup->GetTransform().SetPositionAndRotation(Position.Position(), kIdentity);
  pickup->SetActive(true);
  HealthPickUpActive = true;
}

}  // namespace mc
