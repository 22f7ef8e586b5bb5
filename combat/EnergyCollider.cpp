// EnergyCollider: the once-per-showing energy ball strike.
#include "combat/EnergyCollider.h"

#include "city/BossEnemyHealth.h"
#include "city/CivilianHealth.h"
#include "city/PoliceCarHealth.h"
#include "city/TrafficCarHealth.h"
#include "combat/StrikeTargets.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/GameObject.h"

namespace mc {

bool EnergyCollider::StrikeByTag(GameObject& target, bool entry) {
  if (target.CompareTag("TrafficCar")) {
    TrafficCarHealth* car = strike::CarOf(target);
    if (!car) return false;
    strike::KillCarPower(target);
    if (strike::ShouldConvertToRobot(target, false)) {
      strike::ConvertToRobot(target);
      return true;
    }
    car->DealDamage(EnergyDamage);
    if (entry) strike::StopCarWheels(target);
    return true;
  }
  if (target.CompareTag("NPC")) {
    CivilianHealth* civilian = strike::CivilianOf(target);
    if (!civilian) return false;
    civilian->DealDamage(EnergyDamage);
    return true;
  }
  if (target.CompareTag("Police")) {
    PoliceCarHealth* police = strike::PoliceOf(target);
    if (!police) return false;
    police->DealDamage(EnergyDamage);
    return true;
  }
  if (target.CompareTag("Enemy")) {
    strike::PowerStrikeEnemy(target, EnergyDamage);
    return true;
  }
  if (target.CompareTag("BossEnemy")) {
    BossEnemyHealth* boss = strike::BossOf(target);
    if (!boss) return false;
    boss->FireBallDemage();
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
