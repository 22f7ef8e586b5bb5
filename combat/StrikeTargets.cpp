// StrikeTargets: the per-target actions shared by the strike volumes.
#include "combat/StrikeTargets.h"

#include <algorithm>
#include <set>
#include <string>

#include "city/BossEnemyHealth.h"
#include "city/CharacterNavigationController.h"
#include "city/CivilianHealth.h"
#include "city/CutMeshOnDeath.h"
#include "city/EnemyHealth.h"
#include "city/FlyingTankHealth.h"
#include "city/PoliceCarHealth.h"
#include "city/TrafficCarBehavior.h"
#include "city/CarArtificialIntelligence.h"
#include "city/TrafficCarHealth.h"
#include "core/GameManager.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace mc::strike {

// Turns a hit on a tagged object into calls on the health, mover, wheel or body components it
// carries. The two strike-by-tag functions test the tag first, fetch the matching health through a
// lookup that warns when it is missing, then apply the damage. Their result tells the caller
// whether the hit counted, which a strike volume uses to decide whether it is spent. The only
// state kept between calls is the record of warnings already given.
void DamageEnemyHealth(GameObject& target, int damage) {
  if (EnemyHealth* health = target.GetComponent<EnemyHealth>()) health->DealDamage(damage);
}

// EnemyHealth takes precedence: a target with both components takes only the passed damage, and
// the cut-mesh kill is the fallback. With neither, nothing happens.
void PowerStrikeEnemy(GameObject& target, int damage) {
  if (EnemyHealth* health = target.GetComponent<EnemyHealth>()) {
    health->DealDamage(damage);
  } else if (CutMeshOnDeath* cut = target.GetComponent<CutMeshOnDeath>()) {
    cut->TakeDamage(static_cast<float>(kPowerKillDamage));
  }
}

namespace {

void StrikeWarnMissing(GameObject& target, const char* kind) {
  // Once per object and kind, so a stream of hits on one target does not flood the log.
  static std::set<std::string> reported;
  // The key joins kind and object name, so objects sharing a name share one report. The insert
  // fails on a repeat, which ends the call before anything is logged.
  if (!reported.insert(std::string(kind) + ":" + target.Name()).second) return;
  target.GetEngine().GetLog().Warning(std::string("Strike: ") + target.Name() + " is tagged \"" + target.Tag() +
                                      "\" but has no " + kind + "; skipped");
}

// The older form with its own guard: the report is once per object and kind either way.
void StrikeWarnMissing(GameObject& target, const char* kind, bool& /*warned*/) { StrikeWarnMissing(target, kind); }

}  // namespace

CivilianHealth* CivilianOf(GameObject& target) {
  CivilianHealth* health = target.GetComponent<CivilianHealth>();
  if (!health) StrikeWarnMissing(target, "CivilianHealth");
  return health;
}

TrafficCarHealth* CarOf(GameObject& target) {
  TrafficCarHealth* health = target.GetComponent<TrafficCarHealth>();
  if (!health) StrikeWarnMissing(target, "TrafficCarHealth");
  return health;
}

PoliceCarHealth* PoliceOf(GameObject& target) {
  static bool warned = false;
  PoliceCarHealth* health = target.GetComponent<PoliceCarHealth>();
  if (!health) StrikeWarnMissing(target, "PoliceCarHealth", warned);
  return health;
}

// Only a vehicle known to be dead is left alone; one without PoliceCarHealth is still freed.
// Gravity is switched on here, whereas ReleaseCarBody leaves that setting as it was.
void ReleasePoliceBody(GameObject& vehicle) {
  PoliceCarHealth* health = vehicle.GetComponent<PoliceCarHealth>();
  if (health && health->IsDead) return;
  if (RigidBody* body = vehicle.GetComponent<RigidBody>()) {
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->SetConstraints(BodyConstraints::None);
  }
}

// True means the tag matched, even if the health was missing and no damage was dealt.
bool ProjectileDamagePolice(GameObject& target) {
  if (!target.CompareTag("Police")) return false;
  // The whole health, and never less than 1: a wreck already below zero is not healed by the shot.
  if (PoliceCarHealth* police = PoliceOf(target)) police->DealDamage(std::max(police->Health, 1));
  return true;
}

// Searches up the parents, so a hit on a child part finds the health held higher up.
BossEnemyHealth* BossOf(GameObject& target) { return target.GetComponentInParent<BossEnemyHealth>(); }

FlyingTankHealth* FlyingEnemyOf(GameObject& target) { return target.GetComponentInParent<FlyingTankHealth>(); }

bool ShouldConvertToRobot(GameObject& car, bool tutorial_blocks) {
  TrafficCarBehavior* behaviour = car.GetComponent<TrafficCarBehavior>();
  GameManager* gm = GameManager::Instance.Get();
  // Without a GameManager the answer is no, since neither the active robot nor the tutorial can be
  // checked.
  if (!behaviour || !behaviour->Hostile || !gm || gm->TrafficRobotActive) return false;
  return !(tutorial_blocks && gm->TutorialActive);
}

void ConvertToRobot(GameObject& car) {
  if (TrafficCarBehavior* behaviour = car.GetComponent<TrafficCarBehavior>()) behaviour->ConvertToRobot();
}

void KillCarPower(GameObject& car) {
  if (CharacterNavigationController* mover = car.GetComponent<CharacterNavigationController>()) mover->KillPower();
}

void ReleaseCarBody(GameObject& car) {
  TrafficCarHealth* health = car.GetComponent<TrafficCarHealth>();
  if (health && health->IsDead) return;  // a wreck stays where it lies
  if (RigidBody* body = car.GetComponent<RigidBody>()) {
    body->SetKinematic(false);
    body->SetConstraints(BodyConstraints::None);
  }
}

void StopCarWheels(GameObject& car) {
  if (TrafficCarWheelRotator* wheels = car.GetComponent<TrafficCarWheelRotator>()) wheels->ToggleWheelPower(false);
}

// Tags are tried in turn and the first match decides. A false result leaves a strike volume armed,
// so it can still hit something else or try again while the target stays inside.
bool PowerStrikeByTag(GameObject& target, bool entry, int damage, bool tutorial_blocks) {
  if (target.CompareTag("TrafficCar")) {
    TrafficCarHealth* car = CarOf(target);
    if (!car) return false;
    // Power is cut before the conversion test, so a car that turns into the robot loses it too.
    // Conversion then returns early and the car takes no damage.
    KillCarPower(target);
    if (ShouldConvertToRobot(target, tutorial_blocks)) {
      ConvertToRobot(target);
      return true;
    }
    car->DealDamage(damage);
    // Wheels are stopped on first touch only; a car struck while already inside keeps its wheel
    // state.
    if (entry) StopCarWheels(target);
    return true;
  }
  if (target.CompareTag("NPC")) {
    CivilianHealth* civilian = CivilianOf(target);
    if (!civilian) return false;
    civilian->DealDamage(damage);
    return true;
  }
  if (target.CompareTag("Police")) {
    PoliceCarHealth* police = PoliceOf(target);
    if (!police) return false;
    police->DealDamage(damage);
    return true;
  }
  if (target.CompareTag("Enemy")) {
    // Counts as a hit whatever components the enemy has, unlike the cases above, which return
    // false when the health is missing.
    PowerStrikeEnemy(target, damage);
    return true;
  }
  // A dragon is struck only while it stays inside, never on the first touch.
  if (target.CompareTag("Dragon") && !entry) {
    // Uses the fixed power kill, not the caller's damage. On entry a dragon falls through to the
    // false below, so the volume stays armed for the stay call that follows.
    DamageEnemyHealth(target, kPowerKillDamage);
    return true;
  }
  return false;
}

// A blast passes the target's current health as damage: a car with 80 left is dealt 80 by a blast
// and 25 by a direct hit. A matching tag returns true even when the health is missing.
bool ProjectileDamageCityLife(GameObject& target, bool blast) {
  if (target.CompareTag("TrafficCar")) {
    if (TrafficCarHealth* car = CarOf(target)) car->DealDamage(blast ? car->Health : kProjectileHitDamage);
    return true;
  }
  if (target.CompareTag("NPC")) {
    if (CivilianHealth* civilian = CivilianOf(target))
      civilian->DealDamage(blast ? civilian->Health : kProjectileHitDamage);
    return true;
  }
  return false;
}

}  // namespace mc::strike
