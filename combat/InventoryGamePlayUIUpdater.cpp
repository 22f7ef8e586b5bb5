// InventoryGamePlayUIUpdater: the subscription and the icon swap.
#include "combat/InventoryGamePlayUIUpdater.h"

#include <string>

#include "character/CharacterInventory.h"
#include "combat/Weapon.h"
#include "core/EventManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace mc {

using KVL::EventManager;

// Teardown may come through OnDestroy, through the destructor or through both; subscribed_ makes
// the second Unsubscribe a no-op.
InventoryGamePlayUIUpdater::~InventoryGamePlayUIUpdater() { Unsubscribe(); }

void InventoryGamePlayUIUpdater::OnDestroy() { Unsubscribe(); }

void InventoryGamePlayUIUpdater::Unsubscribe() {
  if (!subscribed_) return;
  EventManager::onEquipWeaponEvent.Remove(this, &InventoryGamePlayUIUpdater::OnEquipWeapon);
  subscribed_ = false;
}

void InventoryGamePlayUIUpdater::OnInit() {
  // A repeated OnInit must not add the handler twice, because Unsubscribe removes it only once.
  if (!subscribed_) {
    EventManager::onEquipWeaponEvent.Add(this, &InventoryGamePlayUIUpdater::OnEquipWeapon);
    subscribed_ = true;
  }
  // An inventory on this object replaces the one set in chInventory; if there is none, the
  // existing reference is used.
  if (CharacterInventory* inventory = GetComponent<CharacterInventory>()) chInventory = RefOf(*inventory);
  CharacterInventory* inventory = chInventory.Get();
  if (!inventory) return;
  // The ninth weapon, not the first; an inventory without one keeps what it holds.
  if (static_cast<int>(inventory->weapons.size()) <= kInitialSlot) {
    GetLog().Info("InventoryGamePlayUIUpdater: " + std::to_string(inventory->weapons.size()) +
                  " weapons, no slot " + std::to_string(kInitialSlot) + " to start with");
    return;
  }
  // The handler was added above, so an equip event raised during this call already reaches the
  // icons.
  inventory->OnEquipWeapon(kInitialSlot);
}

void InventoryGamePlayUIUpdater::OnEquipWeapon(Weapon* weapon) {
  // Only a null weapon shows combatSprite. A weapon without an image gets an empty Sprite instead,
  // so the previous icon never lingers.
  const std::shared_ptr<Sprite>& sprite = weapon ? weapon->weaponImage : combatSprite;
  for (const Ref<Image>& icon : weaponIcon)
    if (Image* image = icon.Get()) image->SetSprite(sprite ? *sprite : Sprite{});
}

}  // namespace mc
