// Projectile: the projectile weapon package. ProjectileMover flies a shot along its forward and sweeps a ray
// over each step's path; ProjectileDamage handles the hit: a direct hit on what was struck, or a blast that
// reaches everything within its radius and pushes bodies away. What a hit does to a target is decided by a
// subclass (the game routes it to its health classes by tag).
#pragma once

#include <cstdint>
#include <string>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"

namespace mc {

class ProjectileDamage : public Component {
 public:
  Template Effect;             // shown where it hits (explosion or spark)
  Ref<GameObject> OwnerObject;     // never struck by its own shot
  int Damage = 20;
  std::string TargetTag;       // when set, only objects with this tag take damage
  std::string IgnoreTag;       // objects with this tag are passed through
  bool Explosive = false;
  float DamageRadius = 5.0f;   // reach of the blast's damage
  bool RayChecker = true;      // sweep a ray along each step (fast shots never tunnel)
  float ExplosionRadius = 6.0f;
  float ExplosionForce = 800.0f;
  bool HitedActive = true;     // the shot is removed on its first hit
  float TimeActive = 4.0f;     // seconds before an unspent shot is removed

  // The hit at `point` on `struck` (the object of the volume it met).
  void Hit(GameObject& struck, const Vec3& point);
  bool Spent() const { return spent_; }

  void OnStart() override;

 protected:
  // One target struck directly, and one object in a blast. The package itself deals no damage.
  virtual void NormalDamage(GameObject& /*target*/) {}
  virtual void ExplosionDamage(GameObject& /*target*/) {}
  // Whether the object may be struck (owner, ignore tag and target tag).
  bool Accepts(const GameObject& target) const;

 private:
  bool spent_ = false;
};

class ProjectileMover : public Component {
 public:
  float Speed = 80.0f;        // m/s
  float Gravity = 0.0f;       // m/s^2 of drop (0 for bullets and rockets)
  std::uint32_t HitMask = 0xFFFFFFFFu;

  void OnPhysicsStep() override;

 private:
  Vec3 velocity_{0.0f};
  bool started_ = false;
};

}  // namespace mc
