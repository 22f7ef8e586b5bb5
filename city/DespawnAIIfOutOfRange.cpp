// DespawnAIIfOutOfRange: the repeating range check of a roaming enemy.
#include "city/DespawnAIIfOutOfRange.h"

#include "city/EnemiesSpawnScript.h"
#include "core/GameManager.h"
#include "platform/runtime/GameObject.h"

namespace mc {

// Delayed calls outlive deactivation, so the check is tied to the enabled span by hand.
void DespawnAIIfOutOfRange::OnEnable() {
  InvokeRepeating(&DespawnAIIfOutOfRange::DespawnIfOutOfRange, kCheckInterval, kCheckInterval);
}

void DespawnAIIfOutOfRange::OnDisable() { CancelInvoke(&DespawnAIIfOutOfRange::DespawnIfOutOfRange); }

void DespawnAIIfOutOfRange::DespawnIfOutOfRange() {
  GameObject* body = playerTransform.Get();
  if (!body || !body->ActiveInHierarchy()) {
    GameManager* gm = GameManager::Instance.Get();
    body = gm ? gm->ActivePlayer.Get() : nullptr;
    playerTransform = body ? body->GetRef() : Ref<GameObject>();
  }
  if (!body) return;
  if (despawned || Distance(GetTransform().Position(), body->GetTransform().Position()) <= despawnDistance) return;
  if (EnemiesSpawnScript* spawner = EnemiesSpawnScript::Instance.Get()) spawner->ReduceSpawnAICount();
  despawned = true;
  CancelInvoke(&DespawnAIIfOutOfRange::DespawnIfOutOfRange);
  Owner().SetActive(false);
}

}  // namespace mc
