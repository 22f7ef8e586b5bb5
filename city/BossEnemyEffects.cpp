// BossEnemyEffects: the angry glow and the punch.
#include "city/BossEnemyEffects.h"

#include "platform/packages/NpcBehaviour.h"
#include "platform/runtime/Engine.h"

namespace mc {

void BossEnemyEffects::OnEnable() {
  if (NpcBehaviour* ai = GetComponent<NpcBehaviour>()) behaviourAI = RefOf(*ai);
}

void BossEnemyEffects::ShowAngryEffect() { SetActiveIfPresent(AngryEffect, true); }

void BossEnemyEffects::ShowPunchEffect() {
  // The burst is optional: without a template the blow still lands.
  if (const Template* effect = PunchEffect.get()) {
    GameObject& burst = GetEngine().Instantiate(*effect, GetTransform().Position(), kIdentity);
    GetEngine().Destroy(burst, kPunchEffectLifetime);
  }
  NpcBehaviour* ai = behaviourAI.Get();
  if (!ai) return;
  // Raised only around the call, so whatever runs inside DealDamageToTarget reads LandingPunch()
  // as true, while an attack decided at any other time reads false.
  landing_punch_ = true;
  ai->DealDamageToTarget();
  landing_punch_ = false;
}

}  // namespace mc
