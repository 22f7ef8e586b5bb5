// ChangeNpcTarget: retargets the package AI at once when enabled and on every form change.
#include "city/ChangeNpcTarget.h"

#include "core/GameManager.h"
#include "platform/packages/NpcBehaviour.h"
#include "platform/runtime/GameObject.h"

namespace mc {

void ChangeNpcTarget::OnCreate() {
  if (!AI)
    if (NpcBehaviour* ai = GetComponent<NpcBehaviour>()) AI = RefOf(*ai);
}

void ChangeNpcTarget::OnEnable() {
  ChangeTarget();
  OnNpcTargetChange.Add(this, &ChangeNpcTarget::ChangeTarget);
}

void ChangeNpcTarget::OnDisable() { OnNpcTargetChange.Remove(this, &ChangeNpcTarget::ChangeTarget); }

void ChangeNpcTarget::ChangeTarget() {
  NpcBehaviour* ai = AI.Get();
  GameManager* gm = GameManager::Instance.Get();
  if (!ai || !gm) return;
  ai->SetTarget(gm->ActivePlayer.Get());
}

}  // namespace mc
