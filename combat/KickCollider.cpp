// KickCollider: the once-per-showing kick and its push.
#include "combat/KickCollider.h"

#include "combat/StrikeTargets.h"
#include "core/GameManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

bool KickCollider::StrikeByTag(GameObject& target, bool /*entry*/) {
  if (target.CompareTag("Enemy")) {
    strike::DamageEnemyHealth(target, KickDamage);
    return true;
  }
  // "BossEnemy" and "Dragon" shrug a kick off. Traffic cars, civilians, police cars and dummy cars get their
  // cases here once their health classes exist.
  return false;
}

void KickCollider::Push(RigidBody& body) const {
  GameManager* manager = GameManager::Instance.Get();
  GameObject* player = manager ? manager->ActivePlayer.Get() : nullptr;
  if (!player) return;
  const Vec3 direction = player->GetTransform().Forward() + Vec3(0.0f, 0.5f, -0.1f);
  body.AddForce(direction * KickStrength, ForceMode::Force);
}

}  // namespace mc
