// CarWeaponSystem: the car's mounted weapons. Two mini-guns fire while "MachineGunFire" is held (or while
// the on-screen fire toggle is on), two missile launchers while "MissileFire" is held, and the fireball
// launcher on its button. Switched off, the weapons stop even while a button stays held.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class WeaponLauncher;

class CarWeaponSystem : public Component {
 public:
  Ref<WeaponLauncher> MiniGunLauncherA, MiniGunLauncherB, MissileLuncherA, MissileLuncgerB, FireBall;
  bool StickyControl = false;
  bool FireBullets = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  void FireBulletsNow(bool val);
  void ShootFireBall();
};

}  // namespace mc
