// Weapon: the base of every hand-held weapon (melee weapons and guns); the kind decides which ability
// takes it when it is equipped.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/runtime/Component.h"

namespace mc {

struct Sprite;

enum class WeaponType : std::int32_t { RangedWeapon = 0, MeleeWeapon = 1 };

class Weapon : public Component {
 public:
  WeaponType weaponType = WeaponType::RangedWeapon;
  float damage = 0.0f;  // read by guns; melee uses its hitbox's own damage
  int weaponId = 1;     // the animation int "weaponId" while in hand; 0 means bare hands
  std::shared_ptr<Sprite> weaponImage;
};

}  // namespace mc
