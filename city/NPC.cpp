// NPC: hurt, it attacks or flees through its package AI.
#include "city/NPC.h"

#include "platform/packages/NpcBehaviour.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

void NPC::OnStart() {
  NpcBehaviour* ai = GetComponent<NpcBehaviour>();
  if (!ai) return;
  behaviourAI = RefOf(*ai);
  ai->SetWaitBeforeNextAttack(waitBeforeNextAttack);
  // The handlers are registered against this object, so OnDestroy has to remove the same two
  // pairs, or the events would keep pointing at a destroyed NPC.
  ai->DamageEvent.Add(this, &NPC::DamageTaken);
  ai->DeathEvent.Add(this, &NPC::Dead);
}

void NPC::OnDestroy() {
  // Goes through the reference kept by OnStart: if no AI was found, there is nothing to remove.
  if (NpcBehaviour* ai = behaviourAI.Get()) {
    ai->DamageEvent.Remove(this, &NPC::DamageTaken);
    ai->DeathEvent.Remove(this, &NPC::Dead);
  }
}

void NPC::DamageTaken() { AttackPlayer(); }

void NPC::AttackPlayer() {
  switch (attackType) {
    case ATTACKTYPE::NONE:
      SetAIToFlee();
      break;
    case ATTACKTYPE::SHOOT:
      // The flag lets the first hit switch the AI over; later hits leave its behaviour and target
      // alone.
      if (!isShooting) {
        SetAIToAggresive(nullptr);
        isShooting = true;
      }
      break;
    case ATTACKTYPE::MELEE:
      if (!isAttacking) {
        SetAIToAggresive(nullptr);
        isAttacking = true;
      }
      break;
  }
}

void NPC::SetAIToAggresive(Transform* newPlayer) {
  NpcBehaviour* ai = behaviourAI.Get();
  if (!ai) return;
  ai->SetBehaviour(NpcBehaviourType::Aggressive);
  // AttackPlayer passes null, so a hurt NPC goes for the player field; if that is empty too, the
  // target is cleared.
  Transform* target = newPlayer ? newPlayer : player.Get();
  ai->SetTarget(target ? &target->Owner() : nullptr);
  ai->SetWanderType(NpcWanderType::Destination);
  ai->SetConfidence(NpcConfidence::Brave);
}

void NPC::SetAIToFlee() {
  if (fleed) return;
  NpcBehaviour* ai = behaviourAI.Get();
  if (!ai) return;
  ai->SetBehaviour(NpcBehaviourType::Cautious);
  ai->SetConfidence(NpcConfidence::Coward);
  ai->SetWanderAnimation(NpcWanderAnimation::Run);
  // Set only after the AI has been changed, so a call without an AI leaves it false and the next
  // hit tries again.
  fleed = true;
}

}  // namespace mc
