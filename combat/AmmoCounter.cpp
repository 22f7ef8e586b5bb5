// AmmoCounter: the counts, the warning and the recharge.
#include "combat/AmmoCounter.h"

#include <cmath>

#include "platform/packages/ShooterGun.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Text.h"

namespace mc {

// Shows the selected gun's ammunition and keeps the recharge warning in step with it. OnUpdate
// reads the gun afresh each frame while GunEquipped is set, and AmmoRechargeWarning remembers the
// state so that ShowWarning runs on a change only. RechargeAmmo refills the reserves and takes the
// warning down at once.
void AmmoCounter::OnCreate() { Instance = RefOf(*this); }

void AmmoCounter::OnDestroy() {
  // A newer counter may have taken over Instance; only the current holder clears it.
  if (Instance.Get() == this) Instance.Reset();
}

void AmmoCounter::OnUpdate() {
  if (!GunEquipped) return;
  const ShooterGun* gun = SelectedWeapon >= 0 && SelectedWeapon < static_cast<int>(Weapons.size())
                              ? Weapons[static_cast<size_t>(SelectedWeapon)].Get()
                              : nullptr;
  if (!gun) {
    // A selection the window has no gun for shows nothing; said once until a good one comes.
    if (!reported_selection_)
      GetLog().Info("AmmoCounter: no package gun " + std::to_string(SelectedWeapon) + " of " +
                    std::to_string(Weapons.size()));
    reported_selection_ = true;
    return;
  }
  reported_selection_ = false;
  // Rounded down for display only: a reserve of 0.5 shows as 0, yet the warning below tests the
  // raw value and stays down.
  const int reserve = static_cast<int>(std::floor(gun->BulletInventory));
  const int loaded = static_cast<int>(std::floor(gun->LoadedBullets));
  if (Text* t = InventoryCounter.Get()) t->SetText(std::to_string(reserve));
  if (Text* t = MagCounter.Get()) t->SetText(std::to_string(loaded));
  if (gun->BulletInventory <= 0.0f && gun->LoadedBullets <= 0.0f) {
    if (!AmmoRechargeWarning) {
      AmmoRechargeWarning = true;
      ++warningsRaised;
      ShowWarning(true);
    }
  } else if (AmmoRechargeWarning) {
    AmmoRechargeWarning = false;
    ShowWarning(false);
  }
}

void AmmoCounter::RechargeAmmo() {
  if (Weapons.size() < 4)
    GetLog().Info("AmmoCounter: " + std::to_string(Weapons.size()) + " package guns; only those are recharged");
  // Slot i gets the reserve at the same index, so slot 1 is set to 250 whatever it held.
  // LoadedBullets is left as it was.
  for (size_t i = 0; i < Weapons.size() && i < 4; ++i)
    if (ShooterGun* gun = Weapons[i].Get()) gun->BulletInventory = kRechargeReserves[i];
  AmmoRechargeWarning = false;
  ShowWarning(false);
}

void AmmoCounter::ShowWarning(bool on) {
  Text* message = RechargeMessage.Get();
  if (!message) return;
  if (on) message->SetText(kRechargeMessage);
  message->Owner().SetActive(on);
}

}  // namespace mc
