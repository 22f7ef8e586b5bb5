// KickCollider: the kick's strike volume. Shown by the melee driver for one kick, it strikes the first
// target it recognises by tag, then stays spent until it is hidden again.
#pragma once

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"

namespace mc {

class GameObject;
class RigidBody;

class KickCollider : public Component {
 public:
  float KickStrength = 0.0f;
  int KickDamage = 0;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnDisable() override;

  // The kick's push: a continuous force along the active player's facing, lifted and pulled back a little.
  // Nothing is pushed while no player form is active.
  void Push(RigidBody& body) const;

 private:
  void Strike(Collider& other, bool entry);
  // Whether the target's tag has a case; a tag without one leaves the volume armed.
  bool StrikeByTag(GameObject& target, bool entry);

  bool Once_ = false;
};

}  // namespace mc
