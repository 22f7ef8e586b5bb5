// ApplyDamageToEnemyOnTrigger: the speed test, the damage by tag and the blast.
#include "combat/ApplyDamageToEnemyOnTrigger.h"

#include <algorithm>
#include <vector>

#include "city/CivilianHealth.h"
#include "city/CutMeshOnDeath.h"
#include "city/PoliceCarHealth.h"
#include "city/TrafficCarHealth.h"
#include "combat/StrikeTargets.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

void ApplyDamageToEnemyOnTrigger::OnStart() {
  if (RigidBody* body = Owner().GetComponentInParent<RigidBody>()) rigidbody_ = RefOf(*body);
}

void ApplyDamageToEnemyOnTrigger::OnTriggerEnter(Collider& other) {
  RigidBody* body = rigidbody_.Get();
  if (!body || !(Length(body->Velocity()) > static_cast<float>(RequiredSpeedForDamage))) return;
  DamageByTag(other.Owner());
  Blast();
}

void ApplyDamageToEnemyOnTrigger::DamageByTag(GameObject& target) {
  // Pooled gangsters get their case here once they can be rammed; they take their damage on their EnemyHealth.
  if (target.CompareTag("TrafficCar")) {
    if (TrafficCarHealth* car = strike::CarOf(target)) car->DealDamage(kRamCarDamage);
  } else if (target.CompareTag("NPC")) {
    if (CivilianHealth* civilian = strike::CivilianOf(target)) civilian->OnHit();
  } else if (target.CompareTag("Enemy")) {
    if (CutMeshOnDeath* cut = target.GetComponent<CutMeshOnDeath>()) {
      cut->TakeDamage(static_cast<float>(kRamDamage));
      if (!target.GetComponent<CutMeshOnDeath>())
        if (BoxCollider* box = target.GetComponent<BoxCollider>()) box->SetEnabled(false);
    }
  } else if (target.CompareTag("Police")) {
    if (PoliceCarHealth* police = strike::PoliceOf(target)) police->DealDamage(kRamDamage);
  } else if (target.CompareTag("BotsAI")) {
    if (CutMeshOnDeath* cut = target.GetComponentInParent<CutMeshOnDeath>()) cut->TakeDamage(static_cast<float>(kRamDamage));
  }
}

void ApplyDamageToEnemyOnTrigger::Blast() {
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  if (!physics) return;
  const Vec3 centre = GetTransform().Position();
  RigidBody* own = rigidbody_.Get();
  std::vector<RigidBody*> pushed;
  for (Collider* volume : physics->OverlapSphere(centre, ExplosionRadius)) {
    RigidBody* body = volume->AttachedRigidBody();
    // The rammer itself sits at the blast's centre and is left alone; a body with several volumes is pushed once.
    if (!body || body == own || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
    pushed.push_back(body);
    body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, kUpwardsModifier, ForceMode::Force);
  }
}

}  // namespace mc
