// PlayerMovementPre: the stick moves the object's body, or its transform when it has none.
#include "character/PlayerMovementPre.h"

#include "platform/input/InputRegistry.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

void PlayerMovementPre::OnPhysicsStep() { move_consumed_ = true; }

void PlayerMovementPre::OnUpdate() {
  const InputRegistry& input = GetEngine().Input();
  const Vec3 step = Vec3(input.GetAxis("Horizontal"), 0.0f, input.GetAxis("Vertical")) * GetTime().DeltaTime() * MoveSpeed;
  if (step == Vec3(0.0f)) return;
  RigidBody* body = GetComponent<RigidBody>();
  if (!body) {
    GetTransform().Translate(step, Space::World);
    return;
  }
  // A body reaches its move target at the next physics step; frames without a step build on the target
  // already asked for, so no frame's motion is lost.
  const Vec3 from = move_consumed_ ? GetTransform().Position() : move_target_;
  move_target_ = from + step;
  move_consumed_ = false;
  body->MovePosition(move_target_);
}

}  // namespace mc
