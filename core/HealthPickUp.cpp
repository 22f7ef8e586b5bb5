// HealthPickUp: heal on touch, expire after its time, and free the scene's pickup slot either way.
#include "core/HealthPickUp.h"

#include "core/GameManager.h"
#include "frontend/SoundManager.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"

namespace mc {

void HealthPickUp::OnEnable() {
  _AutoDestructSaveTime = AutoDestructTime;
  Invoke(&HealthPickUp::AutoDestruct, AutoDestructTime);
}

void HealthPickUp::OnDisable() {
  // Delayed calls outlive deactivation: without this, the timer of an earlier drop would remove a pickup
  // dropped again within that drop's window.
  CancelInvoke(&HealthPickUp::AutoDestruct);
  PickedUp = false;
  if (GameManager* gm = GameManager::Instance.Get()) gm->HealthPickUpActive = false;
  AutoDestructTime = _AutoDestructSaveTime;
}

void HealthPickUp::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag("Player") || PickedUp) return;
  GameManager* gm = GameManager::Instance.Get();
  if (gm) {
    gm->AddHealth(HealthPoints);
    gm->HealthPickUpActive = false;
    GameObject* particles = gm->HealthReviveParticles.Get();
    GameObject* player = gm->ActivePlayer.Get();
    if (particles && player) {
      particles->GetTransform().SetPosition(player->GetTransform().Position());
      // Shown again from the start when a second pickup is taken while the first glow still plays.
      particles->SetActive(false);
      particles->SetActive(true);
    } else {
      GetEngine().GetLog().Info("-NO HEALTH REGENERATION PARTICLES EXIST-");
    }
  }
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayHealthPickUpSound();
  PickedUp = true;
  Owner().SetActive(false);
}

void HealthPickUp::AutoDestruct() {
  if (PickedUp) return;
  if (GameManager* gm = GameManager::Instance.Get()) gm->HealthPickUpActive = false;
  Owner().SetActive(false);
}

}  // namespace mc
