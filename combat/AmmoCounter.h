// AmmoCounter: the ammunition window. While a gun is equipped it shows the selected package gun's
// magazine and reserve, and raises the recharge warning once each time both run dry.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class ShooterGun;
class Text;

class AmmoCounter : public Component {
 public:
  static constexpr const char* kRechargeMessage = "Go To An Energy Charger To Recharge AMMO.";
  static constexpr float kRechargeReserves[4] = {70.0f, 250.0f, 140.0f, 300.0f};

  // The last counter created.
  inline static Ref<AmmoCounter> Instance;

  Ref<Text> MagCounter, InventoryCounter;
  int SelectedWeapon = 0;
  std::vector<Ref<ShooterGun>> Weapons;
  bool GunEquipped = false;
  // Where the recharge message is shown while the warning stands (the tutorial's message box).
  Ref<Text> RechargeMessage;
  int warningsRaised = 0;  // how often the warning came up

  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void RechargeAmmo();
  bool AmmoRechargeWarningRaised() const { return AmmoRechargeWarning; }

 private:
  void ShowWarning(bool on);
  bool AmmoRechargeWarning = false;
  bool reported_selection_ = false;
};

}  // namespace mc
