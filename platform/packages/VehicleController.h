// VehicleController: the vehicle physics package's car controller. A Bullet raycast vehicle on the
// RigidBody of its object: four (or more) suspended wheels with grip, steering that narrows with speed, an
// engine with a top speed, brakes, a handbrake, a boost, and a reset that stops and rights the car. Inputs
// are written by the on-screen controls (VehicleControls) or by game code; the controller only reads them.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class RigidBody;
namespace vehicle_detail {
struct VehicleState;
}

class VehicleController : public Component {
 public:
  struct Wheel {
    Vec3 connection{0.0f};  // suspension top in the car's local space
    bool front = false;     // steered
    bool driven = true;
    Ref<Transform> visual;  // optional: placed at the wheel's pose every frame
  };

  // Tuning (set by content).
  float wheelRadius = 0.42f;
  float suspensionRestLength = 0.35f;
  float suspensionStiffness = 30.0f;   // per kilogram of car, per wheel
  float dampingCompression = 4.4f;
  float dampingRelaxation = 3.0f;
  float maxSuspensionTravel = 0.4f;    // metres
  float frictionSlip = 1.8f;           // grip (friction coefficient of the tyres)
  float handbrakeFrictionSlip = 0.9f;  // rear grip while the handbrake is on
  float rollInfluence = 0.15f;         // below 1 keeps the car from rolling over in hard turns
  float maxEngineForce = 7200.0f;      // newtons over all driven wheels
  float maxBrakeForce = 11000.0f;      // newtons over all wheels
  float maxSteerAngle = 30.0f;         // degrees at standstill
  float highSpeedSteerAngle = 9.0f;    // degrees at topSpeed
  float steerRate = 120.0f;            // degrees per second the wheels turn toward the stick
  float topSpeed = 32.0f;              // m/s under engine power
  float reverseTopSpeed = 9.0f;
  float boostTopSpeed = 46.0f;         // m/s while boosting
  float boostForceFactor = 1.9f;       // engine force multiplier while boosting
  float airDrag = 0.45f;               // newtons per (m/s)^2
  float rollingResistance = 180.0f;    // newtons
  float maxEngineSoundVolume = 0.4f;   // read by the car's engine sound

  // Inputs, each 0..1 (steer -1..1). The car counts as boosting while boostInput exceeds 1.
  float gasInput = 0.0f;
  float brakeInput = 0.0f;
  float handbrakeInput = 0.0f;
  float steerInput = 0.0f;
  float boostInput = 0.0f;
  float engineRPM = 0.0f;  // the engine speed, 0 at idle; also set to 0 by game code when parking

  std::vector<Wheel> wheels;

  VehicleController();
  ~VehicleController() override;

  // Stops the car where it is and sets it upright on its heading.
  void ResetCar();
  bool Boosting() const { return boostInput > 1.0f; }
  // Signed speed along the car's forward, m/s.
  float ForwardSpeed() const;
  float SteerAngle() const { return steer_angle_; }
  // Wheels whose suspension ray finds ground.
  int WheelsOnGround() const;

  void OnDisable() override;
  void OnDestroy() override;
  void OnPhysicsStep() override;
  void OnUpdate() override;

 private:
  bool EnsureVehicle();
  void DropVehicle();
  std::unique_ptr<vehicle_detail::VehicleState> state_;
  float steer_angle_ = 0.0f;
};

}  // namespace mc
