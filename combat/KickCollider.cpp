// KickCollider: the once-per-showing kick and its push.
#include "combat/KickCollider.h"

#include "city/CivilianHealth.h"
#include "city/PoliceCarAI.h"
#include "city/PoliceCarHealth.h"
#include "city/TrafficCarHealth.h"
#include "combat/StrikeTargets.h"
#include "core/GameManager.h"
#include "frontend/SoundManager.h"
#include "platform/runtime/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "city/CharacterNavigationController.h"

namespace mc {

// Returns true once a branch has struck, and false for an unlisted tag or when the car, civilian
// or police component that the branch needs is missing.
bool KickCollider::StrikeByTag(GameObject& target, bool entry) {
  if (target.CompareTag("Enemy")) {
    strike::DamageEnemyHealth(target, KickDamage);
    return true;
  }
  if (target.CompareTag("TrafficCar")) {
    TrafficCarHealth* car = strike::CarOf(target);
    if (!car) return false;
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayMetalClankSound();
    strike::KillCarPower(target);
    // Tested before any damage: a car that converts takes neither KickDamage nor the push.
    if (strike::ShouldConvertToRobot(target, true)) {
      strike::ConvertToRobot(target);
      return true;
    }
    // Damage comes before KnockCar, which reads IsDead. A car killed by this very kick is
    // therefore released but not pushed.
    car->DealDamage(KickDamage);
    KnockCar(target, *car);
    strike::StopCarWheels(target);
    return true;
  }
  if (target.CompareTag("NPC")) {
    CivilianHealth* civilian = strike::CivilianOf(target);
    if (!civilian) return false;
    GetLog().Info("HUMAN KICK");
    if (auto* mover = target.GetComponent<CharacterNavigationController>()) mover->KillPower();
    // Direction and strength go in separately here, and KickDamage plays no part. Without an
    // active player the direction is zero.
    civilian->DieFromExternalForce(PushDirection(), KickStrength);
    return true;
  }
  if (target.CompareTag("Police")) {
    PoliceCarHealth* police = strike::PoliceOf(target);
    if (!police) return false;
    police->DealDamage(KickDamage);
    // The result is ignored: the damage above already counts as a strike, even if the car is not
    // pushed.
    KickPolice(target, *police, entry);
    return true;
  }
  // Takes the same damage and knock as a traffic car, but without the clank, the power cut, the
  // conversion test or the wheel stop.
  if (target.CompareTag("DummyCar")) {
    TrafficCarHealth* car = strike::CarOf(target);
    if (!car) return false;
    car->DealDamage(KickDamage);
    KnockCar(target, *car);
    return true;
  }
  // "BossEnemy" and "Dragon" shrug a kick off.
  return false;
}

void KickCollider::KickPolice(GameObject& target, PoliceCarHealth& police, bool entry) {
  // Only a police car clanks; one whose policemen are out stands still and is knocked aside and spun.
  const PoliceCarAI* ai = target.GetComponent<PoliceCarAI>();
  if (!ai) return;
  SoundManager* sound = SoundManager::Instance.Get();
  if (entry && sound) sound->PlayMetalClankSound();
  if (!ai->PoliceOut) return;
  // The release must precede the kinematic test below, since forces do not move a kinematic body.
  strike::ReleasePoliceBody(target);
  if (RigidBody* body = target.GetComponent<RigidBody>(); body && !body->IsKinematic()) Push(*body);
  police.TurnOnForceCollision();
  if (sound) sound->PlayMetalClankSound();
}

Vec3 KickCollider::PushDirection() const {
  GameManager* manager = GameManager::Instance.Get();
  GameObject* player = manager ? manager->ActivePlayer.Get() : nullptr;
  if (!player) return Vec3(0.0f);
  // The offset is a fixed vector that does not turn with the player. A forward of (0, 0, 1) gives
  // (0, 0.5, 0.9), and (1, 0, 0) gives (1, 0.5, -0.1). The result is not normalised, so its length
  // also scales the push.
  return player->GetTransform().Forward() + Vec3(0.0f, 0.5f, -0.1f);
}

void KickCollider::KnockCar(GameObject& target, TrafficCarHealth& car) {
  // Pushed and spun only while it is still a car; a kick that wrecked it leaves the wreck alone.
  strike::ReleaseCarBody(target);
  if (car.IsDead) return;
  if (RigidBody* body = target.GetComponent<RigidBody>()) Push(*body);
  car.TurnOnForceCollision();
}

void KickCollider::Push(RigidBody& body) const {
  GameManager* manager = GameManager::Instance.Get();
  GameObject* player = manager ? manager->ActivePlayer.Get() : nullptr;
  if (!player) return;
  // With KickStrength 100 and a direction of (0, 0.5, 0.9) the force is (0, 50, 90).
  body.AddForce(PushDirection() * KickStrength, ForceMode::Force);
}

}  // namespace mc
