// The street mob's zone, its deaths and its rebuild.
#include "city/MobInteractable.h"

#include "core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

void MobTrigger::OnTriggerEnter(Collider& other) {
  if (other.Owner().CompareTag("Player")) StartEncounter();
}

void MobTrigger::DeactivateTriggerManually() { StartEncounter(); }

// Both the player's entry and the manual call end here. Once turns repeats into no-ops until
// ReinstateTrigger clears it.
void MobTrigger::StartEncounter() {
  if (Once) return;
  CurrentActiveMob = true;
  // The interactive tutorial boxes are not part of this scene yet; box 6 would be shown here.
  if (SphereCollider* zone = GetComponent<SphereCollider>()) zone->SetEnabled(false);
  Once = true;
  if (GameObject* blip = MobBlip.Get()) blip->SetActive(false);
}

void MobTrigger::ReinstateTrigger() {
  Once = false;
  if (SphereCollider* zone = GetComponent<SphereCollider>()) zone->SetEnabled(true);
  CurrentActiveMob = false;
  if (GameObject* glow = Particles.Get()) glow->SetActive(true);
  if (GameObject* blip = MobBlip.Get()) blip->SetActive(true);
}

// With a PoolSize of 3, two deaths only raise the count; the third sets it back to 0 for the next
// round, marks the pool empty and flashes the text.
void MobInteractable::RegisterPoolDeath() {
  ++DeathCount;
  if (DeathCount < PoolSize) return;
  DeathCount = 0;
  PoolEmpty = true;
  if (GameManager* gm = GameManager::Instance.Get()) gm->FlashRespectText();
}

// The gangsters are moved before they are activated, so they come back at their start poses and
// not where they fell.
void MobInteractable::RespawnGangsters() {
  if (MobTrigger* trigger = GetComponent<MobTrigger>()) trigger->ReinstateTrigger();
  RepositionGangsters();
  ActivateGangsters();
  // Rebuilt once: the encounter is full again.
  PoolEmpty = false;
}

void MobInteractable::RepositionGangsters() {
  // Pairs by index and stops at the shorter list: with 5 gangsters and 4 poses, the fifth stays
  // where it is.
  for (size_t i = 0; i < Gangsters.size() && i < GangsterPositions.size(); ++i)
    if (GameObject* g = Gangsters[i].Get())
      g->GetTransform().SetPositionAndRotation(GangsterPositions[i].position, GangsterPositions[i].rotation);
}

void MobInteractable::ActivateGangsters() {
  for (const Ref<GameObject>& ref : Gangsters)
    if (GameObject* g = ref.Get()) g->SetActive(true);
}

// Starting the encounter leaves the glow on; it goes out through this call and is lit again by
// ReinstateTrigger.
void MobInteractable::DeactivateParticles() {
  if (MobTrigger* trigger = GetComponent<MobTrigger>())
    if (GameObject* glow = trigger->Particles.Get()) glow->SetActive(false);
}

}  // namespace mc
