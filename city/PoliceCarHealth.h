// PoliceCarHealth: the health of every police and military vehicle (police cars, tanks, the flying tank and
// helicopters): smoke as it weakens, an explosion (or, for a helicopter, a fall) at zero, a spin when
// kicked, and the return 3 s later to the police pool its PoolNumber names.
#pragma once

#include <cstdint>
#include <vector>

#include "city/VehicleHealthBase.h"

namespace mc {

class GameManager;
class Rotator;

class PoliceCarHealth : public VehicleHealthBase {
 public:
  static constexpr float kResetDelay = 3.0f;
  static constexpr float kHelicopterFallForce = 1500000.0f;
  static constexpr float kHelicopterSpinFactor = 5.0f;
  static constexpr float kRotorSpeed = 359.0f;
  static constexpr float kTransformerScale = 1.15f;

  std::vector<Ref<GameObject>> Doors;
  bool PoliceCar = false, TankCar = false, FlyingTank = false, Helicopter = false, TransformerCar = false;
  std::int32_t PoolNumber = 0;
  Ref<Rotator> HeliCopterRotator;
  Ref<GameObject> EnemyRangeSphere;
  // The turret AI a tank or helicopter carries, switched off with the vehicle and on again at its reset.
  Ref<Component> TankAI;
  Ref<Component> HelicopterAI;

  PoliceCarHealth() : VehicleHealthBase(300, 100) {}  // Health, LowHealth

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

  // The police pool list of a pool number (1 to 5); none for any other number.
  static std::vector<Ref<GameObject>>* PoolList(GameManager& gm, int pool_number);
};

}  // namespace mc
