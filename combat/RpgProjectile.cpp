// RpgProjectile: lifetime, detonation and splash.
#include "combat/RpgProjectile.h"

#include <vector>

#include "combat/IHitable.h"
#include "combat/ObjectPooler.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// The player's own body and parts: a rocket's splash must not knock the robot's framework health out
// under a life bar that still reads full.
bool RpgIsPlayerPart(const GameObject& o) {
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent())
    if (t->Owner().Tag() == "Player") return true;
  return false;
}

}  // namespace

void RpgProjectile::OnEnable() {
  hasCollided = false;
  remaingTime = kLifeTime;
}

void RpgProjectile::OnUpdate() {
  remaingTime -= GetTime().DeltaTime();
  if (remaingTime <= 0.0f) Owner().SetActive(false);
}

void RpgProjectile::OnTriggerEnter(Collider& other) {
  if (hasCollided || other.IsTrigger()) return;
  hasCollided = true;
  if (other.Owner().Tag() == "Player") return;  // spent; it flies on until its time runs out
  const Vec3 at = GetTransform().Position();
  if (PhysicsWorld* physics = PhysicsWorld::Of(GetEngine())) {
    // A target with several volumes in the blast is struck once per volume.
    std::vector<Collider*> volumes = physics->OverlapSphere(at, radius);
    std::vector<Ref<IHitable>> targets;
    for (Collider* volume : volumes) {
      GameObject& o = volume->Owner();
      if (RpgIsPlayerPart(o)) continue;
      IHitable* target = o.GetComponent<IHitable>();
      auto* component = dynamic_cast<Component*>(target);
      if (target && component) targets.emplace_back(target, component->Life());
    }
    for (const Ref<IHitable>& target : targets)
      if (IHitable* t = target.Get()) t->ApplyDamage(damage, true);
  }
  if (hasImpact)
    if (ObjectPooler* pooler = ObjectPoolerHandler::objectPooler())
      if (GameObject* boom = pooler->GetObject(impact)) {
        boom->GetTransform().SetPosition(at);
        boom->SetActive(true);
      }
  Owner().SetActive(false);
}

}  // namespace mc
