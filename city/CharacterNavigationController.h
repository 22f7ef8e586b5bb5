// CharacterNavigationController: the kinematic mover of pedestrians and traffic cars. It turns toward its
// destination and moves along its own facing, writing the position directly (no physics, no navigation mesh).
#pragma once

#include <cstdint>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"

namespace mc {

class CharacterNavigationController : public Component {
 public:
  float MovementSpeed = 1.5f;
  float StartingSpeed = 0.5f;
  float RotationSpeed = 180.0f;
  float StopDistance = 1.0f;
  Vec3 Destination{0.0f};
  bool ReachedDestination = false;
  bool HurdleAhead = false;
  bool Stopped = false;
  std::int32_t StopToMaxSpeedAccelaerationDelay = 30;
  std::int32_t _StopToMaxSpeedAccelerationDelay = 30;
  bool EngineRunning = true;

  void OnCreate() override;
  void OnUpdate() override;

  void SetDestination(float x, float y, float z);
  void SetDestination(const Vec3& point) { SetDestination(point.x, point.y, point.z); }
  void Brakes();
  void ResetAccelerationDelay();
  void KillPower();
  void RestartPower();

  // The forward speed of this frame (after a stop, the pulling-away speed).
  float CurrentSpeed() const;

  // A navigator waiting for the arrival pauses its update hook; the arrival (whoever reports it) puts it back.
  void WakeOnArrival(Component& waiter) { arrival_waiter_.Set(waiter); }
  void MarkReached();

 private:
  UpdateWaiter arrival_waiter_;
};

}  // namespace mc
