// Health: damage, death and full heal of a framework character.
#include "combat/Health.h"

#include "platform/anim/Animator.h"
#include "platform/math/Math.h"

namespace mc {

void Health::OnStart() {
  if (Animator* a = GetComponent<Animator>()) anim = RefOf(*a);
  currentHealth = maxHealth;
}

void Health::ApplyDamage(float amount, bool fire) {
  if (!(currentHealth > 0.0f)) return;  // the dead take no damage and raise nothing
  currentHealth -= amount;
  OnDamaged.Raise();
  if (currentHealth <= 0.0f) OnDead.Raise(fire);
  currentHealth = Clamp(currentHealth, 0.0f, maxHealth);
}

void Health::HealPlayer() {
  currentHealth = maxHealth;
  OnHealed.Raise();
}

}  // namespace mc
