// AggressiveHitDetector: the bump, the turn to hostile and the partner's wake-up.
#include "combat/AggressiveHitDetector.h"

#include "city/MobInteractable.h"

#include "city/EnemyAIPre.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collision.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Turns a gangster hostile and carries the change over to its partner. OnCollisionEnter and
// ManualCollision both test CollisionDetected before running ActivateAggressiveMode, so a second
// bump or script call does nothing. ActivateAggressiveMode does not test the flag itself; a direct
// call runs the whole change again.
void AggressiveHitDetector::OnCollisionEnter(const Collision& collision) {
  if (!collision.CompareTag("Player") || CollisionDetected) return;
  ActivateAggressiveMode();
  CollisionDetected = true;
}

void AggressiveHitDetector::ManualCollision() {
  if (CollisionDetected) return;
  ActivateAggressiveMode();
  CollisionDetected = true;
}

void AggressiveHitDetector::ActivateAggressiveMode() {
  EnemyAIPre* ai = EnemyIntelligence.Get();
  if (ai) {
    GameObject* gun = ai->Gun.Get();
    Transform* drawn = GunDrawTransform.Get();
    if (gun && drawn) {
      gun->GetTransform().SetLocalPosition(drawn->LocalPosition());
      gun->GetTransform().SetLocalRotation(drawn->LocalRotation());
    }
  }
  if (Animator* anim = Owner().GetComponentInChildren<Animator>()) {
    anim->SetTrigger("AggressiveMode");
    anim->SetBool("Shooting", true);
  }
  GameManager* manager = GameManager::Instance.Get();
  if (GameObject* player = manager ? manager->ActivePlayer.Get() : nullptr) {
    Vec3 target = player->GetTransform().Position();
    // Aiming at the gangster's own height keeps the turn level: with the player at y 3 and the
    // gangster at y 1, it looks at y 1 and does not tilt.
    target.y = GetTransform().Position().y;
    GetTransform().LookAt(target);
  }
  if (ai) ai->SetEnabled(true);
  if (GameObject* cross = CrossHair.Get()) cross->SetActive(true);
  if (GameObject* blip = MapSprite.Get()) blip->SetActive(true);
  AggressiveHitDetector* partner = PairGangster.Get();
  if (partner) partner->SupportEnemy = true;
  if (GameObject* danger = DangerCanvas.Get()) danger->SetActive(false);
  if (ParentPool* pool = GetComponent<ParentPool>())
    if (MobInteractable* encounter = pool->MobTriggerPool.Get()) encounter->DeactivateParticles();
  // The partner's SupportEnemy was set above, so its nested call stops here instead of calling
  // back without end. Its CollisionDetected goes up first, so a later bump leaves it alone.
  if (!SupportEnemy && partner) {
    partner->CollisionDetected = true;
    partner->ActivateAggressiveMode();
  }
}

}  // namespace mc
