// SmashCollider: the once-per-showing smash strike.
#include "combat/SmashCollider.h"

#include "city/BossEnemyHealth.h"
#include "city/CivilianHealth.h"
#include "city/PoliceCarHealth.h"
#include "city/TrafficCarHealth.h"
#include "combat/StrikeTargets.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

namespace mc {

bool SmashCollider::StrikeByTag(GameObject& target, bool entry) {
  if (target.CompareTag("TrafficCar")) {
    TrafficCarHealth* car = strike::CarOf(target);
    if (!car) return false;
    strike::KillCarPower(target);
    if (strike::ShouldConvertToRobot(target, true)) {
      strike::ConvertToRobot(target);
      return true;
    }
    car->DealDamage(SmashDamage);
    if (entry) strike::StopCarWheels(target);
    return true;
  }
  if (target.CompareTag("NPC")) {
    CivilianHealth* civilian = strike::CivilianOf(target);
    if (!civilian) return false;
    civilian->DealDamage(SmashDamage);
    return true;
  }
  if (target.CompareTag("Police")) {
    PoliceCarHealth* police = strike::PoliceOf(target);
    if (!police) return false;
    police->DealDamage(SmashDamage);
    return true;
  }
  if (target.CompareTag("Enemy")) {
    strike::PowerStrikeEnemy(target, SmashDamage);
    return true;
  }
  if (target.CompareTag("BossEnemy")) {
    BossEnemyHealth* boss = strike::BossOf(target);
    if (!boss) return false;
    // The first touch is the full smash; a boss still inside when it lands takes a lighter blow.
    if (entry)
      boss->FireBallDemage();
    else
      boss->OnHit();
    return true;
  }
  // A dragon is struck only while it stays inside, never on the first touch.
  if (target.CompareTag("Dragon") && !entry) {
    strike::DamageEnemyHealth(target, strike::kPowerKillDamage);
    return true;
  }
  return false;
}

}  // namespace mc
