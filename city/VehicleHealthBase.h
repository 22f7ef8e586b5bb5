// VehicleHealthBase: what a traffic car's health and a police vehicle's health have in common: the fields of
// their health, smoke, wreck look and knock-spin, and the knock-spin itself. Damage, smoke, death and reset
// stay each class's own, as they differ.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class Material;
class MeshRenderer;
class RigidBody;

class VehicleHealthBase : public Component {
 public:
  std::int32_t Health;
  std::int32_t _Health;
  std::int32_t LifeValue = 1;
  Ref<GameObject> LightSmoke, HeavySmoke;
  std::vector<Ref<GameObject>> Wheels;
  Ref<MeshRenderer> BodyMesh;
  std::shared_ptr<Material> DeathMaterial;
  Ref<GameObject> DeathExplosion;
  std::shared_ptr<Material> OriginalBodyMaterial;
  std::int32_t LowHealth;
  bool IsDead = false;
  bool ForceCollision = false;
  float Turn = 0.0f, TurnMultiplier = 0.0f;
  std::int32_t Randomizer = 0;

  static constexpr int kOnHitAmount = 50;
  static constexpr float kExplosionForce = 199999.0f;
  static constexpr float kExplosionRadius = 11.0f;
  static constexpr float kSpinSeconds = 1.0f;

  // Starts a knock-spin: a random strength and axis, for kSpinSeconds.
  void TurnOnForceCollision();
  void ResetForceCollision();

 protected:
  VehicleHealthBase(std::int32_t health, std::int32_t low_health)
      : Health(health), _Health(health), LowHealth(low_health) {}

  // At creation: the full health to reset to, smoke turning heavy at a third of it, the body's own material.
  void KeepStartValues();
  // One physics step of the knock-spin about the car's up, right or forward direction.
  void SpinAboutRandomAxis(RigidBody& body) const;
};

}  // namespace mc
