// BossEnemyHealth: the cost of each kind of hit, the rope stun, the health bar and the defeat.
#include "city/BossEnemyHealth.h"

#include <string>

#include "core/GameManager.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/NpcBehaviour.h"
#include "platform/packages/ShooterHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"

namespace mc {

namespace {
constexpr const char* kBossHealthKey = "boss_health";
}  // namespace

void BossEnemyHealth::OnCreate() {
  if (!behaviourAI)
    if (NpcBehaviour* ai = GetComponent<NpcBehaviour>()) behaviourAI = RefOf(*ai);
}

// Each enabling starts a fresh fight: full health, full bar and defeat cleared. Without a package
// AI the maxHealth already set is kept and used.
void BossEnemyHealth::OnEnable() {
  const NpcBehaviour* ai = behaviourAI.Get();
  maxHealth = currentHealth = ai ? static_cast<float>(ai->StartingHealth()) : maxHealth;
  defeated_ = false;
  if (Image* fill = healthFill.Get()) fill->SetFillAmount(1.0f);
  // The reader captures this object, so OnDisable takes the key out again.
  GetEngine().State().Register(
      kBossHealthKey, [this] { return StateValue(static_cast<double>(currentHealth)); }, Life());
}

void BossEnemyHealth::OnDisable() { GetEngine().State().Unregister(kBossHealthKey); }

void BossEnemyHealth::TakeDamage(BossDamageType type) {
  // An area blow can reach several of the boss's volumes in one step; the first one that ends it counts.
  if (defeated_) return;
  float damage = 0.0f;
  switch (type) {
    case BossDamageType::Bullet:
      damage = BulletDamage;
      break;
    case BossDamageType::Rope:
      damage = RopeDamage;
      // The stun switches the movers off now and books their return; the hit's damage is still
      // taken below.
      SetNavmeshAgentComponentState(false);
      ResetNavmeshAgentComponent(kStunTime);
      break;
    case BossDamageType::Fireball:
      damage = FireballDamage;
      break;
  }
  GameManager* gm = GameManager::Instance.Get();
  // The AI gets whole points, so a cost of 10.5 reaches it as 10 while currentHealth loses the
  // full 10.5. The active player is named as the source, or null when there is none.
  if (NpcBehaviour* ai = behaviourAI.Get()) ai->Damage(static_cast<int>(damage), gm ? gm->ActivePlayer.Get() : nullptr);
  currentHealth -= damage;
  // With 200 at the start, a rope hit leaves 150 and a fill of 0.75. The guard avoids dividing by
  // a zero maxHealth.
  if (Image* fill = healthFill.Get()) fill->SetFillAmount(maxHealth > 0.0f ? currentHealth / maxHealth : 0.0f);
  if (currentHealth <= 0.0f) Defeat();
}

void BossEnemyHealth::Defeat() {
  // Set before anything else, so a hit arriving while the defeat is being handled returns at the
  // top of TakeDamage.
  defeated_ = true;
  Transform& me = GetTransform();
  // The pieces are only for show: a boss without them is beaten all the same, or its quest could never end.
  if (GameObject* pieces = meshToCut.Get()) {
    pieces->SetActive(true);
    // Detached before the boss is switched off below, since pieces still under it would vanish
    // with it.
    pieces->GetTransform().SetParent(nullptr, true);
  }
  if (GameManager* gm = GameManager::Instance.Get()) gm->RegisterQuestEnemyKill(me);
  GetLog().Info("Boss " + Owner().Name() + " defeated");
  // Comes last: it also runs OnDisable, which removes the health entry from the trace.
  Owner().SetActive(false);
}

void BossEnemyHealth::OnHit(const ShooterHit& hit) {
  // A beaten boss no longer bleeds; the TakeDamage call below ignores the hit by itself.
  if (const Template* blood = BloodParticle.get(); blood && !defeated_) {
    GameObject& burst = GetEngine().Instantiate(*blood, hit.Position, kIdentity);
    GetEngine().Destroy(burst, kBloodLifetime);
  }
  TakeDamage(BossDamageType::Bullet);
}

void BossEnemyHealth::OnHit() { TakeDamage(BossDamageType::Bullet); }

void BossEnemyHealth::FireBallDemage() { TakeDamage(BossDamageType::Fireball); }

void BossEnemyHealth::ApplyDamage(float /*amount*/, bool /*fire*/) { TakeDamage(BossDamageType::Fireball); }

// False stops the agent and the AI and hands the body to physics; true gives it back to them as a
// kinematic body.
void BossEnemyHealth::SetNavmeshAgentComponentState(bool state) {
  if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(state);
  if (NpcBehaviour* ai = behaviourAI.Get()) ai->SetEnabled(state);
  if (RigidBody* body = GetComponent<RigidBody>()) body->SetKinematic(state);
}

void BossEnemyHealth::ResetNavmeshAgentComponent(float waitTime) {
  // Dropping the pending restore makes a second rope hit restart the stun: hits at 0 s and 2 s
  // free the boss at 5 s, not 3 s.
  CancelInvoke(&BossEnemyHealth::RestoreNavmeshAgentComponent);
  Invoke(&BossEnemyHealth::RestoreNavmeshAgentComponent, waitTime);
}

}  // namespace mc
