// PoliceCarHealth: damage and smoke, destruction (or a helicopter's fall), the kick spin, the silent
// withdrawal and the reset into the vehicle's police pool.
#include "city/PoliceCarHealth.h"

#include <algorithm>
#include <exception>
#include <string>

#include "city/PoliceCarAI.h"
#include "city/Rotator.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// A missing component is passed over, so the same calls serve vehicles that carry different parts.
template <class T>
void PoliceEnableOn(const GameObject& o, bool enabled) {
  if (T* c = o.GetComponent<T>()) c->SetEnabled(enabled);
}

void PoliceEnableRef(const Ref<Component>& c, bool enabled) {
  if (Component* component = c.Get()) component->SetEnabled(enabled);
}

}  // namespace

// Points into GameManager's own list, so callers add and remove entries in place; they must check
// for null first.
std::vector<Ref<GameObject>>* PoliceCarHealth::PoolList(GameManager& gm, int pool_number) {
  switch (pool_number) {
    case 1: return &gm.PolicePoolList;
    case 2: return &gm.PolicePoolListB;
    case 3: return &gm.PolicePoolListC;
    case 4: return &gm.PolicePoolListD;
    case 5: return &gm.PolicePoolListE;
    default: return nullptr;
  }
}

void PoliceCarHealth::OnCreate() { KeepStartValues(); }

// With 300 health and a low mark of 100, a hit of 150 leaves 150 and light smoke, 60 more leaves
// 90 and heavy smoke, and another 100 leaves -10, which stops the smoke and calls Dead.
void PoliceCarHealth::DealDamage(int Damage) {
  Health -= Damage;
  ManageSmoke();
  CheckDeath();
}

void PoliceCarHealth::OnHit() { DealDamage(kOnHitAmount); }

void PoliceCarHealth::CheckDeath() {
  // Hits on a wreck get here as well; the IsDead guard in Dead stops them from counting as another
  // loss.
  if (Health <= 0) Dead();
}

void PoliceCarHealth::ManageSmoke() {
  if (Health <= 0) {
    SetActiveIfPresent(LightSmoke, false);
    SetActiveIfPresent(HeavySmoke, false);
  } else if (Health <= LowHealth) {
    SetActiveIfPresent(LightSmoke, false);
    SetActiveIfPresent(HeavySmoke, true);
  } else {
    SetActiveIfPresent(LightSmoke, true);
  }
}

void PoliceCarHealth::ToggleWheelsAndDoors(bool On) {
  for (const Ref<GameObject>& wheel : Wheels) SetActiveIfPresent(wheel, On);
  for (const Ref<GameObject>& door : Doors) SetActiveIfPresent(door, On);
}

void PoliceCarHealth::Dead() {
  if (IsDead) return;
  // Guarded before anything can fail, so a loss is never reported twice.
  IsDead = true;
  GameObject& self = Owner();
  GameManager* gm = GameManager::Instance.Get();
  // Whatever standard exception is thrown inside is logged and the code goes on to the Invoke
  // below; otherwise the wreck would never be reset.
  try {
    SetActiveIfPresent(LightSmoke, false);
    SetActiveIfPresent(HeavySmoke, false);
    SetActiveIfPresent(DeathExplosion, true);
    RigidBody* body = GetComponent<RigidBody>();
    if (body) {
      // Driven by its agent until now; the wreck is a free body the blast can throw.
      body->SetKinematic(false);
      body->SetUseGravity(true);
      body->AddExplosionForce(kExplosionForce, GetTransform().Position(), kExplosionRadius, 0.0f, ForceMode::Force);
    }
    if (MeshRenderer* mesh = BodyMesh.Get()) mesh->SetSharedMaterial(DeathMaterial);
    if (!Helicopter) ToggleWheelsAndDoors(false);
    if (GameObject* sphere = EnemyRangeSphere.Get()) PoliceEnableOn<Collider>(*sphere, false);
    // The agent must let go of the vehicle, or it would go on steering the wreck against the
    // physics.
    PoliceEnableOn<NavMeshAgent>(self, false);
    if (TankCar) {
      PoliceEnableOn<Animator>(self, false);
    } else if (!Helicopter) {
      PoliceEnableOn<PoliceCarAI>(self, false);
      PoliceEnableOn<Animator>(self, false);
    }
    if (gm) gm->IncreaseWantedLevel(LifeValue);
    if (Helicopter) {
      PoliceEnableRef(HelicopterAI, false);
      if (Rotator* rotor = HeliCopterRotator.Get()) rotor->Speed = 0.0f;
      if (body) {
        // ResetCar freezes a helicopter's x and z position, so the constraints have to go before
        // the push can move it sideways.
        body->SetConstraints(BodyConstraints::None);
        Vec3 forward = GetTransform().Forward();
        if (gm)
          if (GameObject* player = gm->ActivePlayer.Get()) forward = player->GetTransform().Forward();
        // The added vector is in world axes. A forward of (0, 0, 1) becomes (0, 0.5, 0.9), a force
        // of 750000 up and 1350000 along z.
        body->AddForce((forward + Vec3(0.0f, 0.5f, -0.1f)) * kHelicopterFallForce, ForceMode::Force);
      }
      TurnOnForceCollision();
    }
    // A destroyed vehicle leaves its pool list until ResetCar adds it again.
    if (gm)
      if (std::vector<Ref<GameObject>>* pool = PoolList(*gm, PoolNumber))
        std::erase_if(*pool, [&](const Ref<GameObject>& o) { return o.Get() == &self; });
    // Police pay no coins: the pickup is all a destroyed ground vehicle leaves.
    if (!Helicopter && gm) gm->ActivateHealthPickUp(GetTransform());
  } catch (const std::exception& e) {
    GetLog().Error(std::string("Exception on Dead() === ") + e.what());
  }
  // IsDead stays set during this delay, so further damage or a withdrawal changes nothing until
  // the reset.
  Invoke(&PoliceCarHealth::ResetCar, kResetDelay);
}

void PoliceCarHealth::DeadWithoutFight() {
  if (IsDead) return;
  // Has to be set before the call: ResetCar reads it to decide whether the vehicle goes back into
  // its pool and off the active count.
  IsDead = true;
  ResetCar();
}

void PoliceCarHealth::OnPhysicsStep() {
  if (!ForceCollision) {
    // Without a kick there is nothing to do per step, so the hook is paused and not polled.
    PauseHook(kHookPhysicsStep);
    return;
  }
  RigidBody* body = GetComponent<RigidBody>();
  // A kinematic body does not react to torque, so a vehicle held by its agent is left alone.
  if (!body || body->IsKinematic()) return;
  const Transform& t = GetTransform();
  if (Helicopter) {
    // The spin factor enters twice, so the torque is Turn x TurnMultiplier x 25: with 2 and 3 it
    // is 10 x 15 = 150 along the helicopter's own up axis.
    body->AddTorque(t.Up() * ((Turn * kHelicopterSpinFactor) * (TurnMultiplier * kHelicopterSpinFactor)),
                    ForceMode::Impulse);
    return;
  }
  SpinAboutRandomAxis(*body);
}

void PoliceCarHealth::ResetCar() {
  GameObject& self = Owner();
  GameManager* gm = GameManager::Instance.Get();
  // Whatever called it, a vehicle joins its pool only once per life: a second reset finds it already back.
  const bool was_out = IsDead;
  // An earlier direct reset must drop the pending one, or that would fire later and deactivate a
  // vehicle already back in use.
  CancelInvoke(&PoliceCarHealth::ResetCar);
  RigidBody* body = GetComponent<RigidBody>();
  if (body) {
    // Back under its agent's control: held by it, not by physics.
    body->SetKinematic(true);
    body->SetUseGravity(false);
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
    // Stops the car from tipping over about x or z while it can still turn about y.
    if (PoliceCar) body->SetConstraints(BodyConstraints::FreezeRotationX | BodyConstraints::FreezeRotationZ);
  }
  ForceCollision = false;
  if (MeshRenderer* mesh = BodyMesh.Get()) mesh->SetSharedMaterial(OriginalBodyMaterial);
  SetActiveIfPresent(DeathExplosion, false);
  if (!Helicopter) ToggleWheelsAndDoors(true);
  Health = _Health;
  if (GameObject* sphere = EnemyRangeSphere.Get()) PoliceEnableOn<Collider>(*sphere, true);
  if (TransformerCar) GetTransform().SetLocalScale(Vec3(kTransformerScale));
  PoliceEnableOn<NavMeshAgent>(self, true);
  PoliceCarAI* ai = GetComponent<PoliceCarAI>();
  if (ai) {
    ai->SetEnabled(true);
    // Without this the reused car would ignore its next arrival at the player.
    ai->Once = false;
  }
  PoliceEnableRef(TankAI, true);
  if (Helicopter) {
    // Replaces all earlier constraints: the helicopter is pinned in x and z but can still move up
    // and down.
    if (body) body->SetConstraints(BodyConstraints::FreezePositionX | BodyConstraints::FreezePositionZ);
    PoliceEnableRef(HelicopterAI, true);
  }
  // Brings back the siren that PoliceCarAI switched off when the policemen got out.
  PoliceEnableOn<AudioSource>(self, true);
  if (!Helicopter) PoliceEnableOn<Animator>(self, true);
  // The search prevents a double entry: Dead takes the vehicle off the list, but DeadWithoutFight
  // does not, so a withdrawn one may still be there.
  if (gm && was_out)
    if (std::vector<Ref<GameObject>>* pool = PoolList(*gm, PoolNumber))
      if (std::find_if(pool->begin(), pool->end(), [&](const Ref<GameObject>& o) { return o.Get() == &self; }) ==
          pool->end())
        pool->push_back(self.GetRef());
  if (gm && was_out) {
    // The counter is kept even below zero: nothing dispatches by it.
    if (TankCar) {
      --gm->ActivePoliceCars;
      gm->SpawnPoliceCars();
    }
    if (ai) {
      ai->PoliceOut = false;
      // An ordinary car lowers the active count only if it was on a pursuit; the spawn call
      // follows the decrement so that it sees the lower number.
      if (ai->OnPursuit) {
        --gm->ActivePoliceCars;
        gm->SpawnPoliceCars();
      }
    }
    if (Helicopter) {
      if (Rotator* rotor = HeliCopterRotator.Get()) rotor->Speed = kRotorSpeed;
      --gm->ActivePoliceCars;
      gm->SpawnPoliceCars();
    }
  } else {
    // Resetting a vehicle that was not dead restores its state but leaves the pool list and the
    // active count alone.
    if (ai) ai->PoliceOut = false;
    if (Helicopter)
      if (Rotator* rotor = HeliCopterRotator.Get()) rotor->Speed = kRotorSpeed;
  }
  // Dead and DeadWithoutFight return at once while this is set, so it must be cleared for the next
  // life, but only after the pool and count steps.
  IsDead = false;
  self.SetActive(false);
}

}  // namespace mc
