// ProjectileDamageRouting: the game's damage for the projectile package's shots. A direct hit and each object
// in a blast are routed by tag to the health class of that kind of target ("Police" through the police
// vehicles' own routing).
#pragma once

#include <vector>

#include "platform/packages/Projectile.h"

namespace mc {

class ProjectileDamageRouting : public ProjectileDamage {
 public:
  static constexpr int kDirectHitDamage = 25;
  static constexpr int kDragonBlastDamage = 200;

  int mizzileDemage = 60;
  int BulletDamege = 15;
  bool isBullet = false;

  // The routing itself, for any caller with a struck object (the shot's own settings pick the amounts).
  void RouteNormalDamage(GameObject& target);
  void RouteExplosionDamage(GameObject& target);

 protected:
  void NormalDamage(GameObject& target) override { RouteNormalDamage(target); }
  void ExplosionDamage(GameObject& target) override { RouteExplosionDamage(target); }

 private:
  // The struck volume may sit on a limb: the target is the nearest object up the tree with a routed tag.
  static GameObject* RoutedTarget(GameObject& struck);
  // A direct hit or a blast on a routed target, by its tag.
  void RouteDamage(GameObject& target, bool blast);
  void NoHealthClass(const GameObject& target);
  std::vector<const GameObject*> blasted_;  // a blast reaches each target once, however many limbs it touches
};

}  // namespace mc
