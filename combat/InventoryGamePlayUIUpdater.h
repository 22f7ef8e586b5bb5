// InventoryGamePlayUIUpdater: the HUD icon of the weapon in hand, kept current through the equip event.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class CharacterInventory;
class Image;
class Weapon;
struct Sprite;

class InventoryGamePlayUIUpdater : public Component {
 public:
  static constexpr int kInitialSlot = 8;

  std::shared_ptr<Sprite> combatSprite;  // bare hands
  std::vector<Ref<Image>> weaponIcon;
  Ref<CharacterInventory> chInventory;

  ~InventoryGamePlayUIUpdater() override;
  // Bound in content: subscribes, finds the inventory and equips slot 8 when there is one.
  void OnInit();
  void OnEquipWeapon(Weapon* weapon);
  void OnDestroy() override;

 private:
  void Unsubscribe();
  bool subscribed_ = false;
};

}  // namespace mc
