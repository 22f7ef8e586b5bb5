// ProjectileDamageRouting: tag to health class, for direct hits and blasts.
#include "combat/ProjectileDamageRouting.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "city/BossEnemyHealth.h"
#include "city/CutMeshOnDeath.h"
#include "city/EnemyHealth.h"
#include "city/FlyingTankHealth.h"
#include "combat/StrikeTargets.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {
// Decides what a shot does to the thing it struck. The struck object is resolved to the nearest
// ancestor carrying one of these tags, blasts drop targets they have already reached, and
// RouteDamage then picks the health class and the amount from the tag. A tag missing from this
// list is never routed, so a new kind of target needs an entry here as well as a branch there.
constexpr std::string_view kRoutedTags[] = {"Enemy", "Dragon", "TrafficCar", "NPC", "FlyingEnemy", "Police",
                                            "BossEnemy"};
}  // namespace

GameObject* ProjectileDamageRouting::RoutedTarget(GameObject& struck) {
  // The walk starts at the struck object itself, so its own routed tag wins over one on a parent.
  for (Transform* t = &struck.GetTransform(); t; t = t->Parent())
    for (std::string_view tag : kRoutedTags)
      if (t->Owner().CompareTag(tag)) return &t->Owner();
  return nullptr;
}

void ProjectileDamageRouting::NoHealthClass(const GameObject& target) {
  // Once per object name, so a stream of bullets does not flood the log.
  static std::set<std::string> reported;
  // insert reports false for a name already in the set. The set is static, so all shots share it.
  if (!reported.insert(target.Name()).second) return;
  GetLog().Warning("ProjectileDamageRouting: " + target.Name() + " is tagged " + target.Tag() +
                   " but has no health to damage");
}

void ProjectileDamageRouting::RouteNormalDamage(GameObject& struck) {
  if (GameObject* target = RoutedTarget(struck)) RouteDamage(*target, false);
}

void ProjectileDamageRouting::RouteExplosionDamage(GameObject& struck) {
  GameObject* target = RoutedTarget(struck);
  // Two limbs of one enemy resolve to the same pointer, so the second finds it listed and stops
  // here.
  if (!target || std::find(blasted_.begin(), blasted_.end(), target) != blasted_.end()) return;
  blasted_.push_back(target);
  RouteDamage(*target, true);
}

void ProjectileDamageRouting::RouteDamage(GameObject& target, bool blast) {
  // A true result ends the routing. No branch below handles "Police".
  if (strike::ProjectileDamagePolice(target)) return;
  if (target.CompareTag("Enemy")) {
    if (EnemyHealth* health = target.GetComponent<EnemyHealth>()) {
      // A blast deals all the health that is left: at 80 it deals 80, where a direct hit deals 25.
      health->DealDamage(blast ? static_cast<int>(health->Health) : kDirectHitDamage);
    } else if (CutMeshOnDeath* cut = target.GetComponent<CutMeshOnDeath>()) {
      // Here the kind of shot sets the amount, not the blast flag: by default 15 for a bullet and
      // 60 otherwise.
      cut->TakeDamage(static_cast<float>(isBullet ? BulletDamege : mizzileDemage));
    } else {
      NoHealthClass(target);
    }
  } else if (target.CompareTag("Dragon")) {
    if (EnemyHealth* health = target.GetComponent<EnemyHealth>())
      health->DealDamage(blast ? kDragonBlastDamage : kDirectHitDamage);
    else
      NoHealthClass(target);
  } else if (target.CompareTag("TrafficCar") || target.CompareTag("NPC")) {
    strike::ProjectileDamageCityLife(target, blast);
  } else if (target.CompareTag("FlyingEnemy")) {
    // The floor of 1 keeps a blast from dealing zero or negative damage when Health is already 0
    // or less.
    if (FlyingTankHealth* health = strike::FlyingEnemyOf(target))
      health->DealDamage(blast ? std::max(health->Health, 1) : kDirectHitDamage);
    else
      NoHealthClass(target);
  } else if (target.CompareTag("BossEnemy")) {
    if (BossEnemyHealth* boss = strike::BossOf(target)) {
      if (blast)
        boss->FireBallDemage();
      else
        boss->OnHit();
    } else {
      NoHealthClass(target);
    }
  }
}

}  // namespace mc
