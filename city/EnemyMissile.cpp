// EnemyMissile: launch, burst and lifetime.
#include "city/EnemyMissile.h"

#include "core/GameManager.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"

namespace mc {

void EnemyMissile::OnStart() {
  if (RigidBody* body = GetComponent<RigidBody>()) body->AddForce(GetTransform().Forward() * Speed, ForceMode::Impulse);
  // A missile that misses everything would otherwise fly on for ever.
  if (AutoDestroyTime > 0.0f) GetEngine().Destroy(Owner(), AutoDestroyTime);
}

void EnemyMissile::OnCollisionEnter(const Collision& collision) {
  if (Once) return;
  Once = true;
  const Transform& me = GetTransform();
  if (const Template* particles = DestructionParticles.get()) {
    GameObject& burst = GetEngine().Instantiate(*particles, me.Position(), me.Rotation());
    GetEngine().Destroy(burst, kParticlesLifetime);
  }
  // No blast: only the player's own body, struck directly, is hurt.
  if (collision.CompareTag("Player"))
    if (GameManager* gm = GameManager::Instance.Get()) gm->PlayerDamage(Damage);
  GetEngine().Destroy(Owner());
}

}  // namespace mc
