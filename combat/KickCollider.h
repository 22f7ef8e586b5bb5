// KickCollider: the kick's strike volume. Shown by the melee driver for one kick, it strikes the first
// target it recognises by tag, then stays spent until it is hidden again.
#pragma once

#include "platform/math/Math.h"
#include "combat/StrikeVolume.h"

namespace mc {

class GameObject;
class RigidBody;
class PoliceCarHealth;
class TrafficCarHealth;

class KickCollider : public StrikeVolume {
 public:
  float KickStrength = 0.0f;
  int KickDamage = 0;

  KickCollider() : StrikeVolume("KickCollider") {}

  // The kick's push: a continuous force along the active player's facing, lifted and pulled back a little.
  // Nothing is pushed while no player form is active.
  void Push(RigidBody& body) const;
  // Forward of the active player, lifted and pulled back a little; zero without a player.
  Vec3 PushDirection() const;

 protected:
  bool StrikeByTag(GameObject& target, bool entry) override;

 private:
  void KnockCar(GameObject& target, TrafficCarHealth& car);
  void KickPolice(GameObject& target, PoliceCarHealth& police, bool entry);
};

}  // namespace mc
