// Health: the framework characters' health. On the robot it drives the death and revive animation through
// the controller; the player's real life bar is GameManager's counter.
#pragma once

#include "combat/IHitable.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Animator;

class Health : public Component, public IHitable {
 public:
  float maxHealth = 100.0f;
  float currentHealth = 0.0f;  // maxHealth from the first frame on; a hit before it is ignored
  Ref<Animator> anim;

  Event<> OnDamaged;
  Event<> OnHealed;
  Event<bool> OnDead;  // fire

  void OnStart() override;

  // The events see the unclamped value; the stored one is kept within 0..maxHealth.
  void ApplyDamage(float amount, bool fire) override;
  void HealPlayer();
};

}  // namespace mc
