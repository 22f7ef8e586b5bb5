// CarWeaponSystem: held buttons to launcher shots.
#include "character/CarWeaponSystem.h"

#include "platform/input/InputRegistry.h"
#include "platform/packages/WeaponLauncher.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {
// Asks the launchers to shoot once per frame for as long as their button or the fire toggle is on,
// skipping unassigned launchers. StickyControl gates the buttons: enabling clears it and disabling
// sets it.
void CarWeaponShoot(const Ref<WeaponLauncher>& launcher) {
  if (WeaponLauncher* l = launcher.Get()) l->Shoot();
}
}  // namespace

void CarWeaponSystem::OnEnable() { StickyControl = false; }

void CarWeaponSystem::OnDisable() {
  StickyControl = true;
  GetEngine().Input().ReleaseButton("MachineGunFire");
}

void CarWeaponSystem::OnUpdate() {
  if (!StickyControl) {
    const InputRegistry& input = GetEngine().Input();
    if (input.GetButton("MachineGunFire")) {
      CarWeaponShoot(MiniGunLauncherA);
      CarWeaponShoot(MiniGunLauncherB);
    }
    if (input.GetButton("MissileFire")) {
      CarWeaponShoot(MissileLuncherA);
      CarWeaponShoot(MissileLuncgerB);
    }
  }
  // Independent of the buttons: FireBullets persists until FireBulletsNow(false), so one call to
  // turn it on keeps both mini-guns firing.
  if (FireBullets) {
    CarWeaponShoot(MiniGunLauncherA);
    CarWeaponShoot(MiniGunLauncherB);
  }
}

void CarWeaponSystem::FireBulletsNow(bool val) { FireBullets = val; }

void CarWeaponSystem::ShootFireBall() { CarWeaponShoot(FireBall); }

}  // namespace mc
