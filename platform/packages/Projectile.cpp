// Projectile: flight, hits and blasts of the projectile weapon package.
#include "platform/packages/Projectile.h"

#include <algorithm>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// Flies a shot and resolves what it strikes. ProjectileMover casts a ray along each physics step's
// path, skips the owner's own objects and passes a hit to ProjectileDamage::Hit on the same
// object. Hit spawns the effect, then damages the struck object directly or gathers everything in
// the blast, calling virtual hooks that a subclass fills in. A spent shot is destroyed at the end
// of Hit.
bool ProjectileIsPartOf(const GameObject& object, const GameObject* root) {
  return root && object.GetTransform().IsChildOf(root->GetTransform());
}

}  // namespace

void ProjectileDamage::OnStart() { GetEngine().Destroy(Owner(), TimeActive); }

bool ProjectileDamage::Accepts(const GameObject& target) const {
  if (ProjectileIsPartOf(target, OwnerObject.Get())) return false;
  if (!IgnoreTag.empty() && target.CompareTag(IgnoreTag)) return false;
  if (!TargetTag.empty() && !target.CompareTag(TargetTag)) return false;
  return true;
}

void ProjectileDamage::Hit(GameObject& struck, const Vec3& point) {
  if (spent_) return;
  // Marked before any damage is dealt, so a second call to Hit returns at once.
  if (HitedActive) spent_ = true;
  if (Effect.build) {
    GameObject& effect = GetEngine().Instantiate(Effect, point, kIdentity);
    GetEngine().Destroy(effect, 2.0f);
  }
  if (!Explosive) {
    if (Accepts(struck)) NormalDamage(struck);
  } else if (PhysicsWorld* physics = PhysicsWorld::Of(GetEngine())) {
    // Each object once, however many of its volumes the blast touches.
    std::vector<GameObject*> reached;
    std::vector<RigidBody*> pushed;
    // One query with the larger radius serves both lists. With the defaults of 5 and 6, an object
    // 5.5 metres away is pushed but not damaged.
    for (Collider* c : physics->OverlapSphere(point, std::max(DamageRadius, ExplosionRadius))) {
      GameObject& o = c->Owner();
      const float d = Distance(c->GetTransform().Position(), point);
      if (d <= DamageRadius && Accepts(o) && std::find(reached.begin(), reached.end(), &o) == reached.end())
        reached.push_back(&o);
      RigidBody* body = c->AttachedRigidBody();
      if (body && d <= ExplosionRadius && !ProjectileIsPartOf(body->Owner(), OwnerObject.Get()) &&
          std::find(pushed.begin(), pushed.end(), body) == pushed.end())
        pushed.push_back(body);
    }
    // Pushes come before damage, because a damage hook may destroy objects; the loop below
    // therefore checks each one again.
    for (RigidBody* body : pushed) body->AddExplosionForce(ExplosionForce, point, ExplosionRadius, 1.0f, ForceMode::Impulse);
    for (GameObject* o : reached)
      if (!o->IsDestroyed()) ExplosionDamage(*o);
  }
  if (spent_) GetEngine().Destroy(Owner());
}

void ProjectileMover::OnPhysicsStep() {
  const float dt = GetTime().DeltaTime();
  Transform& t = GetTransform();
  if (!started_) {
    // Read on the first physics step, so Speed and rotation set after creation still count.
    velocity_ = t.Forward() * Speed;
    started_ = true;
  }
  velocity_.y -= Gravity * dt;
  const Vec3 from = t.Position();
  const Vec3 step = velocity_ * dt;
  ProjectileDamage* damage = GetComponent<ProjectileDamage>();
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  const float length = Length(step);
  // A zero length would make the division for the ray direction invalid.
  if (physics && damage && !damage->Spent() && length > 0.0f) {
    for (const RaycastHit& hit : physics->RaycastAll(from, step / length, length, HitMask, QueryTriggers::Ignore)) {
      if (!hit.game_object) continue;
      const GameObject* owner = damage->OwnerObject.Get();
      if (owner && hit.game_object->GetTransform().IsChildOf(owner->GetTransform())) continue;
      t.SetPosition(hit.point);
      damage->Hit(*hit.game_object, hit.point);
      // The rest of the step is dropped, leaving the shot at the hit point.
      return;
    }
  }
  t.SetPosition(from + step);
  if (SqrLength(velocity_) > 1e-6f) t.SetRotation(LookRotation(velocity_));
}

}  // namespace mc
