// CharacterInventory: weapon cycling and the equip notice.
#include "character/CharacterInventory.h"

#include <string>

#include "combat/Weapon.h"
#include "core/EventManager.h"
#include "platform/runtime/Log.h"

namespace mc {

void CharacterInventory::OnEquipWeapon(int i) {
  if (Weapon* current = currentWeapon.Get()) current->Owner().SetActive(false);
  if (i < 0) {
    EquipWeapon(nullptr);
    return;
  }
  if (i >= static_cast<int>(weapons.size())) {
    // A caller asked for a slot the content does not have: bare hands is the safe choice.
    GetLog().Warning("CharacterInventory on " + Owner().Name() + ": no weapon " + std::to_string(i) + " of " +
                     std::to_string(weapons.size()) + "; bare hands");
    EquipWeapon(nullptr);
    return;
  }
  EquipWeapon(weapons[static_cast<size_t>(i)].Get());
}

void CharacterInventory::EquipWeapon(Weapon* weapon) {
  currentWeapon = weapon ? RefOf(*weapon) : Ref<Weapon>();
  KVL::EventManager::DoFireEquipWeapon(weapon);
}

void CharacterInventory::ActivateFist() { EquipWeapon(nullptr); }

void CharacterInventory::NextWepon() {
  ++currentIndex;
  if (currentIndex >= static_cast<int>(weapons.size())) currentIndex = -1;
  OnEquipWeapon(currentIndex);
}

void CharacterInventory::PreviousWeapon() {
  --currentIndex;
  if (currentIndex < -1) currentIndex = static_cast<int>(weapons.size()) - 1;
  OnEquipWeapon(currentIndex);
}

}  // namespace mc
