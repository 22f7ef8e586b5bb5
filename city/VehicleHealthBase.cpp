// VehicleHealthBase: the start values and the knock-spin the car healths share.
#include "city/VehicleHealthBase.h"

#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Transform.h"

namespace mc {

void VehicleHealthBase::KeepStartValues() {
  _Health = Health;
  LowHealth = Health / 3;
  if (MeshRenderer* body = BodyMesh.Get()) OriginalBodyMaterial = body->SharedMaterial();
}

void VehicleHealthBase::TurnOnForceCollision() {
  ForceCollision = true;
  ResumeHook(kHookPhysicsStep);  // the spin is given by the physics-step hook, paused while unkicked
  Random& random = GetRandom();
  Turn = random.Range(25.0f, 50.0f);
  TurnMultiplier = random.Range(25.0f, 50.0f);
  Randomizer = random.Range(0, 3);
  Invoke(&VehicleHealthBase::ResetForceCollision, kSpinSeconds);
}

void VehicleHealthBase::ResetForceCollision() { ForceCollision = false; }

void VehicleHealthBase::SpinAboutRandomAxis(RigidBody& body) const {
  const Transform& t = GetTransform();
  const Vec3 axis = Randomizer == 0 ? t.Up() : Randomizer == 1 ? t.Right() : t.Forward();
  body.AddTorque(axis * (Turn * TurnMultiplier), ForceMode::Impulse);
}

}  // namespace mc
