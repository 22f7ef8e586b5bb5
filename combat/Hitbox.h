// Hitbox: a trigger volume on a limb or weapon that melee animations switch on; it strikes each target once
// per activation, pushes it away from the owning character and never strikes its owner.
#pragma once

#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Collider;
class GameObject;
class IHitable;
class RobotController;

class Hitbox : public Component {
 public:
  Ref<IHitable> ownHitable;             // the owner; found before the first frame on this object or above
  std::vector<Ref<IHitable>> ihitables;  // struck during the current activation
  Ref<Collider> collider;               // the trigger volume; content leaves it disabled
  float damage = 10.0f;
  bool isFire = false;
  bool isSuperKick = false;  // without it the hitbox neither damages nor pushes
  float force = 2.0f;
  Ref<RobotController> heroc;  // the owning character; the push starts at its position

  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;

  // Each switch, on or off, starts a new activation.
  void EnableHitbox(bool val);
  void DisableHitbox();
  void AddForce(GameObject& obj);
};

}  // namespace mc
