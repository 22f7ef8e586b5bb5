// SmashCollider: the strike volume of the ground and jump smash. Shown for one strike, it hits the first target it
// recognises by tag, then stays spent until it is hidden again.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class GameObject;

class SmashCollider : public Component {
 public:
  int SmashDamage = 0;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnDisable() override;

 private:
  void Strike(Collider& other, bool entry);
  // Whether the target's tag has a case; a tag without one leaves the volume armed.
  bool StrikeByTag(GameObject& target, bool entry);

  bool Once_ = false;
};

}  // namespace mc
