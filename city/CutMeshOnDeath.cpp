// CutMeshOnDeath: damage intake, the short cut-apart death and the return to the roaming pool.
#include "city/CutMeshOnDeath.h"

#include "city/EnemiesSpawnScript.h"
#include "core/GameManager.h"
#include "platform/packages/NpcBehaviour.h"
#include "platform/packages/ShooterHit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Template.h"
#include "platform/ui/Image.h"

namespace mc {

namespace {

// Damage reaches TakeDamage from either hit route, and a lethal hit starts CutAI, which waits
// briefly, leaves the cut pieces in the scene and calls ResetOnDie to refill, hide and hand back
// the enemy. Simple enemies spend maxHealth itself as their health, while package enemies keep
// health in their NpcBehaviour and use maxHealth as the full value for the bar.
constexpr Vec3 kCutPiecesScale{2.0f, 2.0f, 2.0f};

GameObject* PlayerBody() {
  GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->ActivePlayer.Get() : nullptr;
}

}  // namespace

void CutMeshOnDeath::OnStart() {
  if (isSimpleEnemies) {
    maxHealth = kSimpleEnemyHealth;
  } else {
    NpcBehaviour* agent = GetComponent<NpcBehaviour>();
    agent_ = agent ? RefOf(*agent) : Ref<NpcBehaviour>();
    if (GameObject* canvas = HealthCanvas.Get()) canvas->SetActive(true);
    if (agent) maxHealth = static_cast<float>(agent->StartingHealth());
  }
  meshCutted = false;
}

void CutMeshOnDeath::ApplyDamage(float amount, bool /*fire*/) { TakeDamage(amount); }

void CutMeshOnDeath::TakeDamage(float damageAmount) {
  if (isSimpleEnemies) {
    // From 100, two bullets of 50 bring the pool to exactly 0, which counts as dead.
    maxHealth -= damageAmount;
    if (maxHealth > 0.0f) return;
  } else {
    NpcBehaviour* agent = agent_.Get();
    if (!agent) return;
    // The cast drops the fraction, so 12.9 deals 12 to a package enemy, while a simple one loses
    // the full 12.9.
    agent->Damage(static_cast<int>(damageAmount), PlayerBody());
    // With 50 of 200 health left the bar fills to 0.25; the zero test prevents a division by zero.
    if (Image* bar = HealthBar.Get(); bar && maxHealth != 0.0f)
      bar->SetFillAmount(static_cast<float>(agent->CurrentHealth()) / maxHealth);
    if (agent->CurrentHealth() > 0) return;
    if (GameObject* canvas = HealthCanvas.Get()) canvas->SetActive(false);
  }
  // Hits landing during the short wait start more of these; meshCutted lets only the first one cut.
  if (Owner().ActiveInHierarchy()) StartSequence(CutAI());
}

// The effect appears on every bullet, lethal or not, and the damage is the fixed kOnHitAmount
// whatever the hit carries.
void CutMeshOnDeath::OnHit(const ShooterHit& hit) {
  if (enemyEffectParticles) {
    GameObject& effect = GetEngine().Instantiate(*enemyEffectParticles, hit.Position, kIdentity);
    GetEngine().Destroy(effect, CopyLifetime);
  }
  TakeDamage(kOnHitAmount);
}

Sequence CutMeshOnDeath::CutAI() {
  co_await Wait(kCutDelay);
  if (meshCutted) co_return;
  meshCutted = true;
  Engine& engine = GetEngine();
  Transform& self = GetTransform();
  if (isSimpleEnemies) {
    if (objectToCutTemplate) {
      GameObject& copy = engine.Instantiate(*objectToCutTemplate, self.Position(), self.Rotation());
      copy.GetTransform().SetLocalScale(kCutPiecesScale);
      copy.SetActive(true);
      engine.Destroy(copy, CopyLifetime);
    }
    if (GameObject* pieces = objectToCut.Get()) pieces->GetTransform().SetParent(nullptr);
  } else {
    if (NpcBehaviour* agent = agent_.Get()) agent->SetEnabled(false);
    if (GameObject* pieces = objectToCut.Get()) {
      pieces->SetActive(true);
      // Detached so that hiding the enemy in ResetOnDie does not hide its pieces too.
      pieces->GetTransform().SetParent(nullptr);
      // The pieces stay where the enemy fell for a while; ResetOnDie gives the reused enemy fresh ones.
      engine.Destroy(*pieces, CopyLifetime);
      // Destruction is delayed, so the reference must be emptied by hand; otherwise ResetOnDie
      // would find it still set and build no new pieces.
      objectToCut.Reset();
    }
    if (GameManager* gm = GameManager::Instance.Get()) gm->RegisterQuestEnemyKill(self);
  }
  // Kept last because it deactivates the owner, which ends waiting sequences.
  ResetOnDie();
}

void CutMeshOnDeath::ResetOnDie() {
  if (isSimpleEnemies) {
    maxHealth = kSimpleEnemyHealth;
  } else {
    if (NpcBehaviour* agent = agent_.Get()) {
      agent->SetEnabled(true);
      maxHealth = static_cast<float>(agent->StartingHealth());
    }
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->SetEnabled(true);
    // Pieces still attached from a life without a cut are kept, so repeated resets do not pile up
    // copies.
    if (!objectToCut && objectToCutTemplate) {
      GameObject& pieces = GetEngine().Instantiate(*objectToCutTemplate, &GetTransform());
      pieces.SetActive(false);
      objectToCut = pieces.GetRef();
    }
  }
  meshCutted = false;
  // Hiding also ends any death sequence still waiting on this enemy.
  Owner().SetActive(false);
  // Gives the enemy's place in the roaming count back to the spawner.
  if (EnemiesSpawnScript* spawner = EnemiesSpawnScript::Instance.Get()) spawner->ReduceSpawnAICount();
}

}  // namespace mc
