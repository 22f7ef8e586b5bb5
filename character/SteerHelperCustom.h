// SteerHelperCustom: the car's ground check. A ray 10 m down finds the ground; while it finds none the car's
// rotation is frozen so it cannot tumble in the air. A car stuck with no ground below for Threshold seconds
// counts as grounded for one step, and then the ray decides again.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class RigidBody;

class SteerHelperCustom : public Component {
 public:
  static constexpr float kRayLift = 1.0f;  // metres above the car's origin where the ground ray starts
  Ref<RigidBody> rb;
  bool onGround = true;
  int Threshold = 5;
  float rayHeight = 10.0f;

  bool GetGrounded() const { return onGround; }

  void OnStart() override;
  void OnPhysicsStep() override;
  void OnDisable() override;

 private:
  Sequence AirTimer();
  void ApplyFreeze();
  SequenceHandle air_timer_;
  bool timer_running_ = false;
  int frozen_ = -1;
};

}  // namespace mc
