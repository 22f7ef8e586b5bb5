// MoterBehaviour: turn and run for the horse.
#include "character/MoterBehaviour.h"

#include <cmath>

#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Steers the horse from input: MotorStep rotates the transform first, then ControlSpeed blends the
// horizontal velocity toward the new heading. OnStart fills only references left unset, and
// without a body the horse still turns but does not run.
void MoterBehaviour::OnStart() {
  if (!animator) {
    if (Animator* a = GetComponent<Animator>()) animator = RefOf(*a);
  }
  if (!_rigidbody) {
    if (RigidBody* b = GetComponent<RigidBody>()) _rigidbody = RefOf(*b);
  }
  if (!_Collider) {
    if (Collider* c = GetComponent<Collider>()) _Collider = RefOf(*c);
  }
}

void MoterBehaviour::MotorStep() {
  const float dt = GetTime().DeltaTime();
  Transform& t = GetTransform();
  // Degrees for this step: x 1, turnSpeed 30 and dt 0.02 give 60.
  float turn = input.x * 100.0f * turnSpeed * dt;
  // A full pull back spins on the spot, rightward when the stick is centred.
  if (input.y < -0.95f) turn += dt * turnSpeed * (input.x < 0.0f ? -100.0f : 100.0f);
  if (turn != 0.0f) t.SetRotation(AngleAxis(turn, axis::Up) * t.Rotation());
  ControlSpeed(speed);
}

void MoterBehaviour::ControlSpeed(float moveSpeed) {
  const float dt = GetTime().DeltaTime();
  // Pulling back leaves the current velocity untouched rather than braking it.
  if (dt == 0.0f || input.y < 0.0f) return;
  // Hard turns keep some forward motion.
  if (std::fabs(input.x) > 0.7f && std::fabs(input.y) < 0.5f) input.y += 0.5f;
  RigidBody* body = _rigidbody.Get();
  if (!body) return;
  const Vec3 wish = GetTransform().Forward() * input.y * (moveSpeed > 0.0f ? moveSpeed : 1.0f);
  const Vec3 v = body->Velocity();
  // At dt 0.02 the blend factor is 0.4; vertical speed stays out of it.
  const Vec3 flat = Lerp(Vec3(v.x, 0.0f, v.z), Vec3(wish.x, 0.0f, wish.z), dt * 20.0f);
  body->SetHorizontalVelocity(flat);
}

}  // namespace mc
