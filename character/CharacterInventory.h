// CharacterInventory: the robot's weapons and which one is in hand; cycles fists -> weapon 0 -> ... -> last
// -> fists and announces every change on the event bus.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Weapon;
struct Sprite;

class CharacterInventory : public Component {
 public:
  std::vector<Ref<Weapon>> weapons;
  Ref<Weapon> currentWeapon;  // none: bare fists
  int currentIndex = -1;      // -1: bare fists
  std::shared_ptr<Sprite> combat;

  // Hides the weapon in hand, then equips weapons[i] (nothing for i < 0). Leaves currentIndex alone.
  void OnEquipWeapon(int i);
  // Stores the weapon and raises the equip event; its listeners show it. Null means fists.
  void EquipWeapon(Weapon* weapon);
  void ActivateFist();
  void NextWepon();
  void PreviousWeapon();
};

}  // namespace mc
