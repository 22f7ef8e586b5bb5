// TrafficCarHealth: a traffic (or parked) car's health: smoke as it weakens, an explosion and a burnt wreck
// at zero, a spin when kicked, and the return to a fresh car when its spawner re-creates it.
#pragma once

#include <memory>
#include <vector>

#include "city/VehicleHealthBase.h"
#include "combat/IHitable.h"

namespace mc {

class CarArtificialIntelligence;

class TrafficCarHealth : public VehicleHealthBase, public IHitable {
 public:
  static constexpr float kRemoveDelay = 3.0f;
  static constexpr float kResetScale = 0.75f;

  std::vector<Ref<MeshRenderer>> BodyExtraPartsMesh;
  std::vector<std::shared_ptr<Material>> OriginalExtraMaterials;  // one per extra part, captured with the body's
  bool isTutorialObject = false;
  Ref<CarArtificialIntelligence> CarSensor;
  bool DummyCar = false;

  TrafficCarHealth() : VehicleHealthBase(90, 30) {}  // Health, LowHealth

  void OnCreate() override;
  void OnPhysicsStep() override;

  void DealDamage(int Damage);
  void OnHit();
  void ApplyDamage(float amount, bool fire) override;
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
