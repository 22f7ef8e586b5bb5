// PoliceCarHealth: the health of every police and military vehicle (police cars, tanks, the flying tank and
// helicopters): smoke as it weakens, an explosion (or, for a helicopter, a fall) at zero, a spin when
// kicked, and the return 3 s later to the police pool its PoolNumber names.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameManager;
class GameObject;
class Material;
class MeshRenderer;
class Rotator;

class PoliceCarHealth : public Component {
 public:
  static constexpr int kOnHitAmount = 50;
  static constexpr float kExplosionForce = 199999.0f;
  static constexpr float kExplosionRadius = 11.0f;
  static constexpr float kResetDelay = 3.0f;
  static constexpr float kSpinSeconds = 1.0f;
  static constexpr float kHelicopterFallForce = 1500000.0f;
  static constexpr float kHelicopterSpinFactor = 5.0f;
  static constexpr float kRotorSpeed = 359.0f;
  static constexpr float kTransformerScale = 1.15f;

  std::int32_t Health = 300;
  std::int32_t _Health = 300;
  std::int32_t LifeValue = 1;
  Ref<GameObject> LightSmoke, HeavySmoke;
  std::vector<Ref<GameObject>> Wheels, Doors;
  Ref<MeshRenderer> BodyMesh;
  std::shared_ptr<Material> DeathMaterial;
  Ref<GameObject> DeathExplosion;
  std::shared_ptr<Material> OriginalBodyMaterial;
  std::int32_t LowHealth = 100;
  bool PoliceCar = false, TankCar = false, FlyingTank = false, Helicopter = false, TransformerCar = false;
  std::int32_t PoolNumber = 0;
  bool IsDead = false;
  Ref<Rotator> HeliCopterRotator;
  Ref<GameObject> EnemyRangeSphere;
  bool ForceCollision = false;
  float Turn = 0.0f, TurnMultiplier = 0.0f;
  std::int32_t Randomizer = 0;
  // The turret AI a tank or helicopter carries, switched off with the vehicle and on again at its reset.
  Ref<Component> TankAI;
  Ref<Component> HelicopterAI;

  void OnCreate() override;
  void OnPhysicsStep() override;

  void DealDamage(int Damage);
  // Cover-shooter bullets.
  void OnHit();
  void ManageSmoke();
  void CheckDeath();
  void Dead();
  void ResetCar();
  // Withdraws the vehicle silently: no explosion, no wanted-level points, no pickup.
  void DeadWithoutFight();
  void ToggleWheelsAndDoors(bool On);
  void TurnOnForceCollision();
  void ResetForceCollision();

  // The police pool list of a pool number (1 to 5); none for any other number.
  static std::vector<Ref<GameObject>>* PoolList(GameManager& gm, int pool_number);
};

}  // namespace mc
