// DroneController: feed inputs to a hovering body; DronePropellers: rotor spin.
#include "platform/packages/DroneController.h"

#include "platform/physics/RigidBody.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Turns eight feed inputs into motion of a RigidBody, and that motion into rotor spin. OnStart
// caches the body and turns its gravity off, so a zero feed means hovering. Each physics step then
// yaws the transform, blends the velocity toward the fed one and stores the strongest feed as
// effort, which DronePropellers reads through Effort() every frame.
void DroneController::OnStart() {
  if (RigidBody* body = GetComponent<RigidBody>()) {
    body_ = RefOf(*body);
    body->SetUseGravity(false);  // the rotors carry it
  }
}

void DroneController::OnPhysicsStep() {
  RigidBody* body = body_.Get();
  if (!body) return;
  const float dt = GetTime().DeltaTime();
  Transform& t = GetTransform();
  // Opposite feeds cancel: rotateRight 1 with rotateLeft 0.4 turns at 0.6 of turnSpeed.
  const float turn = Clamp01(rotateRight) - Clamp01(rotateLeft);
  if (turn != 0.0f) t.SetRotation(AngleAxis(turn * turnSpeed * dt, axis::Up) * t.Rotation());
  const Vec3 flat_forward = Normalized(Vec3(t.Forward().x, 0.0f, t.Forward().z));
  const Vec3 flat_right = Normalized(Vec3(t.Right().x, 0.0f, t.Right().z));
  const float ahead = Clamp01(forward) - Clamp01(backward);
  const float side = Clamp01(rightward) - Clamp01(leftward);
  const float climb = Clamp01(upward) - Clamp01(downward);
  const Vec3 wish = (flat_forward * ahead + flat_right * side) * moveSpeed + axis::Up * climb * climbSpeed;
  // Closes part of the gap each step: with response 3 and dt 0.02 that is 6%, so from rest toward
  // 8 m/s the first step gives 0.48 m/s.
  body->SetVelocity(Lerp(body->Velocity(), wish, response * dt));
  body->SetAngularVelocity(Vec3(0.0f));
  effort_ = Clamp01(std::max({std::fabs(ahead), std::fabs(side), std::fabs(climb), std::fabs(turn)}));
}

void DronePropellers::OnUpdate() {
  const DroneController* d = drone.Get();
  // Without a drone the rotors idle; at effort 0.5 the defaults give 1440 degrees per second.
  const float rate = Lerp(idleSpeed, fullSpeed, d ? d->Effort() : 0.0f);
  const float step = rate * GetTime().DeltaTime();
  for (const Ref<Transform>& p : propellers)
    if (Transform* t = p.Get()) t->SetLocalRotation(t->LocalRotation() * AngleAxis(step, axis::Up));
}

}  // namespace mc
