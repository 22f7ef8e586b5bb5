// SteerHelperCustom: ground ray, air timer and the rotation freeze of the car.
#include "character/SteerHelperCustom.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

void SteerHelperCustom::OnStart() {
  if (!rb) {
    if (RigidBody* body = GetComponent<RigidBody>()) rb = RefOf(*body);
  }
}

void SteerHelperCustom::OnDisable() {
  timer_running_ = false;
  onGround = true;
  ApplyFreeze();
}

Sequence SteerHelperCustom::AirTimer() {
  timer_running_ = true;
  for (int waited = 0; waited < Threshold; ++waited) co_await Wait(1.0f);
  timer_running_ = false;
  onGround = true;
}

void SteerHelperCustom::OnPhysicsStep() {
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  if (!physics) return;
  // Every layer counts as ground, except the car's own volumes. The ray starts a little above the car's
  // origin, which sits at its wheels' contact patch and so on (or just in) the road.
  bool hit = false;
  const Vec3 from = GetTransform().Position() + GetTransform().Up() * kRayLift;
  for (const RaycastHit& h : physics->RaycastAll(from, Vec3(0.0f, -1.0f, 0.0f), rayHeight,
                                                 kAllLayers, QueryTriggers::Ignore))
    if (h.game_object && !h.game_object->GetTransform().IsChildOf(GetTransform())) {
      hit = true;
      break;
    }
  if (hit) {
    onGround = true;
    if (timer_running_) {
      StopSequence(air_timer_);
      timer_running_ = false;
    }
  } else {
    onGround = false;
    if (!timer_running_) air_timer_ = StartSequence(AirTimer());
  }
  ApplyFreeze();
}

void SteerHelperCustom::ApplyFreeze() {
  RigidBody* body = rb.Get();
  if (!body) return;
  const int frozen = onGround ? 0 : 1;
  if (frozen == frozen_) return;
  frozen_ = frozen;
  body->SetConstraints(frozen ? BodyConstraints::FreezeRotation : BodyConstraints::None);
}

}  // namespace mc
