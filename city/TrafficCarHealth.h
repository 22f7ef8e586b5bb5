// TrafficCarHealth: a traffic (or parked) car's health: smoke as it weakens, an explosion and a burnt wreck
// at zero, a spin when kicked, and the return to a fresh car when its spawner re-creates it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "combat/IHitable.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class CarArtificialIntelligence;
class GameObject;
class Material;
class MeshRenderer;

class TrafficCarHealth : public Component, public IHitable {
 public:
  static constexpr int kOnHitAmount = 50;
  static constexpr float kExplosionForce = 199999.0f;
  static constexpr float kExplosionRadius = 11.0f;
  static constexpr float kRemoveDelay = 3.0f;
  static constexpr float kSpinSeconds = 1.0f;
  static constexpr float kResetScale = 0.75f;

  std::int32_t Health = 90;
  std::int32_t _Health = 90;
  std::int32_t LifeValue = 1;
  Ref<GameObject> LightSmoke, HeavySmoke;
  std::vector<Ref<GameObject>> Wheels;
  Ref<MeshRenderer> BodyMesh;
  std::vector<Ref<MeshRenderer>> BodyExtraPartsMesh;
  std::shared_ptr<Material> DeathMaterial;
  Ref<GameObject> DeathExplosion;
  std::shared_ptr<Material> OriginalBodyMaterial;
  std::vector<std::shared_ptr<Material>> OriginalExtraMaterials;  // one per extra part, captured with the body's
  std::int32_t LowHealth = 30;
  bool ForceCollision = false;
  float Turn = 0.0f, TurnMultiplier = 0.0f;
  std::int32_t Randomizer = 0;
  bool isTutorialObject = false;
  bool IsDead = false;
  Ref<CarArtificialIntelligence> CarSensor;
  bool DummyCar = false;

  void OnCreate() override;
  void OnPhysicsStep() override;

  void DealDamage(int Damage);
  void OnHit();
  void ApplyDamage(float amount, bool fire) override;
  void TurnOnForceCollision();
  void ResetForceCollision();
  void Dead();
  void DeadWithoutExplosion();
  void RemoveCar();
  void ResetCar();
  void ManageSmoke();
  void ToggleWheels(bool On);
  void CheckDeath();

 private:
  void StopDriving();
};

}  // namespace mc
