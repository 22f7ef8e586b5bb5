// MoterBehaviour: the horse's motor base: turns about the vertical axis and runs forward (never backward)
// from a two-axis input (x turn, y forward) on its physics body.
#pragma once

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Animator;
class Collider;
class RigidBody;

class MoterBehaviour : public Component {
 public:
  Ref<Animator> animator;
  Ref<RigidBody> _rigidbody;
  Ref<Collider> _Collider;
  float speed = 5.0f;
  float turnSpeed = 30.0f;
  Vec2 input{0.0f};  // x: turn, y: forward

  void OnStart() override;

 protected:
  // Turn and move for one physics step.
  void MotorStep();
  void ControlSpeed(float moveSpeed);
};

}  // namespace mc
