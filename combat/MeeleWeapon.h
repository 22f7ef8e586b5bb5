// MeeleWeapon: a hand-held melee weapon with its own hitbox and swing sound.
#pragma once

#include "combat/Weapon.h"
#include "platform/runtime/Ref.h"

namespace mc {

class AudioSource;
class Hitbox;

class MeeleWeapon : public Weapon {
 public:
  // Every melee weapon is taken by the melee ability unless content says otherwise.
  MeeleWeapon() { weaponType = WeaponType::MeleeWeapon; }

  Ref<AudioSource> audio;  // the swing
  Ref<Hitbox> hitbox;

  void Attack() {}
  // Opens or closes the weapon's hitbox; opening also starts the swing sound.
  void EnableDistableTrigger(bool value);
};

}  // namespace mc
