// TrafficCarHealth: damage and smoke, the explosion, the silent removal, the kick spin and the reset.
#include "city/TrafficCarHealth.h"

#include <cmath>
#include <exception>
#include <string>

#include "city/CarArtificialIntelligence.h"
#include "city/CharacterNavigationController.h"
#include "city/LifeSpawner.h"
#include "city/WayPointNavigator.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

void TrafficShow(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.Get()) g->SetActive(shown);
}

template <class T>
void TrafficEnable(const GameObject& o, bool enabled) {
  if (T* c = o.GetComponent<T>()) c->SetEnabled(enabled);
}

}  // namespace

void TrafficCarHealth::OnCreate() {
  KeepStartValues();
  OriginalExtraMaterials.clear();
  // A missing part still gets a null entry, which keeps both lists aligned by index for ResetCar.
  for (const Ref<MeshRenderer>& part : BodyExtraPartsMesh)
    OriginalExtraMaterials.push_back(part ? part.Get()->SharedMaterial() : nullptr);
}

// Smoke is settled before death is checked. With the default 90 health, one OnHit leaves 40, above
// the threshold of 30, so light smoke shows; a second leaves -10 and the car explodes. Health is
// not clamped at zero.
void TrafficCarHealth::DealDamage(int Damage) {
  Health -= Damage;
  if (!DummyCar) ManageSmoke();
  CheckDeath();
}

void TrafficCarHealth::OnHit() { DealDamage(kOnHitAmount); }

// The fraction is dropped towards zero: 49.9 deals 49, and anything below 1 deals nothing.
void TrafficCarHealth::ApplyDamage(float amount, bool /*fire*/) { DealDamage(static_cast<int>(std::trunc(amount))); }

void TrafficCarHealth::CheckDeath() {
  if (Health <= 0) Dead();
}

void TrafficCarHealth::ManageSmoke() {
  if (Health <= LowHealth) {
    TrafficShow(LightSmoke, false);
    TrafficShow(HeavySmoke, true);
  } else {
    TrafficShow(LightSmoke, true);
  }
  // At zero or below the first branch has just turned heavy smoke on, so this must come after it
  // to leave both off.
  if (Health <= 0) {
    TrafficShow(LightSmoke, false);
    TrafficShow(HeavySmoke, false);
  }
  if (CarArtificialIntelligence* sensor = CarSensor.Get()) TrafficShow(sensor->BrakeLights, false);
}

void TrafficCarHealth::ToggleWheels(bool On) {
  for (const Ref<GameObject>& wheel : Wheels) TrafficShow(wheel, On);
}

void TrafficCarHealth::StopDriving() {
  GameObject& self = Owner();
  TrafficEnable<CharacterNavigationController>(self, false);
  TrafficEnable<Animator>(self, false);
  TrafficEnable<WayPointNavigator>(self, false);
  if (!DummyCar)
    if (CarArtificialIntelligence* sensor = CarSensor.Get()) {
      TrafficShow(sensor->BrakeLights, false);
      sensor->TurnOffRadar();
    }
  // Ends a running knock-spin: the next physics step finds the flag cleared and pauses its hook.
  ForceCollision = false;
}

void TrafficCarHealth::Dead() {
  if (IsDead) return;
  // Guarded before anything can fail, so a loss is never reported twice.
  IsDead = true;
  // A throw in any step skips the ones after it and is logged. IsDead is already set by then, so
  // further damage does not start the sequence again.
  try {
    TrafficShow(LightSmoke, false);
    TrafficShow(HeavySmoke, false);
    TrafficShow(DeathExplosion, true);
    if (RigidBody* body = GetComponent<RigidBody>()) {
      body->AddExplosionForce(kExplosionForce, GetTransform().Position(), kExplosionRadius, 0.0f, ForceMode::Force);
      // Its box goes next: a knocked (free) body would sink through the street, so the wreck is held
      // where it lies.
      body->SetKinematic(true);
    }
    if (MeshRenderer* body = BodyMesh.Get()) body->SetSharedMaterial(DeathMaterial);
    for (const Ref<MeshRenderer>& part : BodyExtraPartsMesh)
      if (MeshRenderer* r = part.Get()) r->SetSharedMaterial(DeathMaterial);
    TrafficEnable<BoxCollider>(Owner(), false);
    ToggleWheels(false);
    // Parked cars belong to no population.
    if (!isTutorialObject && !DummyCar) ReportLifeLoss(Owner());
    StopDriving();
    if (GameManager* gm = GameManager::Instance.Get()) gm->IncreaseWantedLevel(LifeValue);
    // The wreck stays in view for 3 seconds; ResetCar cancels this timer if the car is re-created
    // sooner.
    Invoke(&TrafficCarHealth::RemoveCar, kRemoveDelay);
  } catch (const std::exception& e) {
    GetLog().Error(std::string("Exception on Dead() === ") + e.what());
  }
}

// Shares the IsDead guard with Dead, so whichever runs first decides how the car ends. This path
// leaves materials, wheels and wanted level alone and starts no removal timer;
// TrafficCarBehavior::DeactivateCar switches the object off itself.
void TrafficCarHealth::DeadWithoutExplosion() {
  if (IsDead) return;
  IsDead = true;
  if (!DummyCar) ReportLifeLoss(Owner());
  StopDriving();
}

void TrafficCarHealth::RemoveCar() { Owner().SetActive(false); }

void TrafficCarHealth::OnPhysicsStep() {
  // Unkicked there is nothing to spin: the hook leaves the physics pass until the next kick.
  if (!ForceCollision) {
    PauseHook(kHookPhysicsStep);
    return;
  }
  // Torque is added on every step while the flag is set, about one second per kick. Its size is
  // Turn times TurnMultiplier, each drawn from 25 to 50, so between 625 and 2500.
  if (RigidBody* body = GetComponent<RigidBody>()) SpinAboutRandomAxis(*body);
}

void TrafficCarHealth::ResetCar() {
  GameObject& self = Owner();
  // Without this, a car re-created within 3 seconds of exploding would be switched off again by
  // its old timer.
  CancelInvoke(&TrafficCarHealth::RemoveCar);
  if (RigidBody* body = GetComponent<RigidBody>()) {
    // Driven by its mover again: held still by physics, upright.
    body->SetKinematic(true);
    body->SetConstraints(BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ);
  }
  if (CharacterNavigationController* mover = GetComponent<CharacterNavigationController>()) {
    mover->RestartPower();
    mover->SetEnabled(true);
  }
  TrafficEnable<Animator>(self, false);
  TrafficEnable<BoxCollider>(self, true);
  GetTransform().SetLocalScale(Vec3(kResetScale));
  TrafficEnable<WayPointNavigator>(self, true);
  if (!DummyCar)
    if (CarArtificialIntelligence* sensor = CarSensor.Get()) {
      TrafficShow(sensor->BrakeLights, false);
      sensor->SetEnabled(true);
      // A re-created car has a working sensor again.
      sensor->IsWrecked = false;
      // The sensor's object is activated as well as its component, since an enabled component on
      // an inactive object would not run.
      sensor->Owner().SetActive(true);
    }
  if (MeshRenderer* body = BodyMesh.Get()) body->SetSharedMaterial(OriginalBodyMaterial);
  // Each part gets back the material captured at creation; a part added to the list since then has
  // no entry and takes the body's material instead.
  for (size_t i = 0; i < BodyExtraPartsMesh.size(); ++i)
    if (MeshRenderer* r = BodyExtraPartsMesh[i].Get())
      r->SetSharedMaterial(i < OriginalExtraMaterials.size() ? OriginalExtraMaterials[i] : OriginalBodyMaterial);
  TrafficShow(DeathExplosion, false);
  ToggleWheels(true);
  // Must be cleared, or both death paths would return at once for the re-created car.
  IsDead = false;
  // _Health holds the value KeepStartValues saved at creation, so the smoke threshold derived from
  // it still fits.
  Health = _Health;
}

}  // namespace mc
