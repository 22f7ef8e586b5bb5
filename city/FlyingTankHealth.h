// FlyingTankHealth: a flying enemy's health. Only the projectile weapons reach it; at 0 it bursts, frees its
// slot, calls up a replacement and goes back to the flying-enemy pool 3 s later. Leaving the flying car
// stands it down at once, without a fight. It reports no kill and no wanted-level points.
#pragma once

#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class BoxCollider;
class GameObject;
class Material;
class MeshRenderer;
class SphereCollider;

class FlyingTankHealth : public Component {
 public:
  static constexpr int kOnHitAmount = 50;  // every cover-shooter bullet
  static constexpr float kExplosionForce = 199999.0f;
  static constexpr float kExplosionRadius = 11.0f;
  static constexpr float kAvengeDelay = 0.75f;
  static constexpr float kResetDelay = 3.0f;

  int Health = 100;
  int _Health = 0;  // the starting health, copied on creation
  Ref<MeshRenderer> BodyMesh;
  std::shared_ptr<Material> DeathMaterial;
  Ref<GameObject> DeathExplosion;
  std::shared_ptr<Material> OriginalBodyMaterial;  // captured on creation
  bool IsDead = false;

  void OnCreate() override;

  void DealDamage(int Damage);
  void OnHit();
  void CheckDeath();
  void Dead();
  void DeadWithoutFight();
  void Avenge();
  void ResetCar();

 private:
  SphereCollider* Trigger() const;
  BoxCollider* Shape() const;
};

}  // namespace mc
