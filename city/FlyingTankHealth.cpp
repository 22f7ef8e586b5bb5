// FlyingTankHealth: damage, the burst, the stand-down and the return to the pool.
#include "city/FlyingTankHealth.h"

#include <algorithm>

#include "city/FlyingEnemyAI.h"
#include "core/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Runs a flying enemy from the first hit to its return to the pool. DealDamage and OnHit both
// lower Health and go through CheckDeath to Dead, which shows the burst and leaves the wreck in
// place until a delayed ResetCar. DeadWithoutFight skips the burst and the replacement and calls
// ResetCar directly. Both exits set IsDead and give up one ActiveFlyingEnemies slot, and ResetCar
// undoes what Dead changed so that the same object can be used again.
void FlyingTankHealth::OnCreate() {
  _Health = Health;
  if (MeshRenderer* mesh = BodyMesh.Get()) OriginalBodyMaterial = mesh->SharedMaterial();
}

SphereCollider* FlyingTankHealth::Trigger() const {
  for (SphereCollider* sphere : Owner().GetComponentsInChildren<SphereCollider>(true))
    if (sphere->IsTrigger()) return sphere;
  return nullptr;
}

BoxCollider* FlyingTankHealth::Shape() const { return Owner().GetComponentInChildren<BoxCollider>(true); }

void FlyingTankHealth::DealDamage(int Damage) {
  Health -= Damage;
  CheckDeath();
}

void FlyingTankHealth::OnHit() {
  // With the default Health of 100, two of these hits leave 50 and then 0, and the second one
  // bursts it.
  Health -= kOnHitAmount;
  CheckDeath();
}

void FlyingTankHealth::CheckDeath() {
  if (Health <= 0) Dead();
}

void FlyingTankHealth::Dead() {
  // Health stays at or below 0 until ResetCar, so without this guard a further hit would free a
  // second slot and queue both delayed calls again.
  if (IsDead) return;
  SetActiveIfPresent(DeathExplosion, true);
  const Vec3 at = GetTransform().Position();
  if (RigidBody* body = GetComponent<RigidBody>(); body && !body->IsKinematic())
    body->AddExplosionForce(kExplosionForce, at, kExplosionRadius);
  if (MeshRenderer* mesh = BodyMesh.Get(); mesh && DeathMaterial) mesh->SetSharedMaterial(DeathMaterial);
  if (SphereCollider* sphere = Trigger()) sphere->SetEnabled(false);
  if (FlyingEnemyAI* ai = GetComponent<FlyingEnemyAI>()) {
    ai->PlayerFound = false;
    ai->Once = false;
    ai->SetEnabled(false);
  }
  if (BoxCollider* box = Shape()) box->SetEnabled(false);
  IsDead = true;
  if (GameManager* gm = GameManager::Instance.Get()) --gm->ActiveFlyingEnemies;
  // The replacement is asked for at 0.75 s, while this object is still a wreck outside the pool;
  // ResetCar adds it only at 3 s.
  Invoke(&FlyingTankHealth::Avenge, kAvengeDelay);
  Invoke(&FlyingTankHealth::ResetCar, kResetDelay);
}

void FlyingTankHealth::DeadWithoutFight() {
  if (IsDead) return;
  IsDead = true;
  if (GameManager* gm = GameManager::Instance.Get()) --gm->ActiveFlyingEnemies;
  ResetCar();
}

void FlyingTankHealth::Avenge() {
  if (GameManager* gm = GameManager::Instance.Get()) gm->SpawnFlyingEnemies();
  GetLog().Info("AVenge Called");
}

void FlyingTankHealth::ResetCar() {
  if (MeshRenderer* mesh = BodyMesh.Get(); mesh && OriginalBodyMaterial) mesh->SetSharedMaterial(OriginalBodyMaterial);
  SetActiveIfPresent(DeathExplosion, false);
  Health = _Health;
  if (SphereCollider* sphere = Trigger()) sphere->SetEnabled(true);
  if (FlyingEnemyAI* ai = GetComponent<FlyingEnemyAI>()) ai->SetEnabled(true);
  if (BoxCollider* box = Shape()) box->SetEnabled(true);
  if (AudioSource* sound = GetComponent<AudioSource>()) sound->SetEnabled(true);
  if (GameManager* gm = GameManager::Instance.Get()) {
    // Once in the pool, however the reset was reached: a double entry would launch one enemy twice.
    auto& pool = gm->FlyingEnemyPool;
    if (std::none_of(pool.begin(), pool.end(), [&](const Ref<GameObject>& o) { return o.Get() == &Owner(); }))
      pool.push_back(Owner().GetRef());
  }
  // Cleared so that the next use can die again.
  IsDead = false;
  Owner().SetActive(false);
}

}  // namespace mc
