// WeaponLauncher: rate-limited shots from a muzzle.
#include "platform/packages/WeaponLauncher.h"

#include "platform/audio/AudioSource.h"
#include "platform/packages/Projectile.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"

namespace mc {

// Fires a projectile when the launcher is active, has a template and FireRate seconds of game time
// have passed; a refused call changes nothing. Shoot spawns it at the muzzle, names its owner,
// plays the sound and starts Flash, which runs on by itself.
bool WeaponLauncher::Shoot() {
  if (!IsActiveAndEnabled() || !Missile.build) return false;
  const double now = GetTime().GameTime();
  if (now - last_shot_ < FireRate) return false;
  last_shot_ = now;
  ++shots_;
  Transform* muzzle = MissileOuter.Get();
  if (!muzzle) muzzle = &GetTransform();
  Quat aim = muzzle->Rotation();
  // Pitch and yaw errors are drawn separately and applied in the muzzle's own frame; a Spread of 2
  // gives -2 to 2 degrees each.
  if (Spread > 0.0f)
    aim = aim * Euler(GetRandom().Range(-Spread, Spread), GetRandom().Range(-Spread, Spread), 0.0f);
  GameObject& shot = GetEngine().Instantiate(Missile, muzzle->Position(), aim);
  if (ProjectileDamage* damage = shot.GetComponent<ProjectileDamage>()) damage->OwnerObject = OwnerObject;
  if (SoundGun)
    if (AudioSource* source = GetComponent<AudioSource>()) source->PlayOneShot(SoundGun, 0.6f);
  if (MuzzleFlash) StartSequence(Flash());
  return true;
}

// The reference is looked up again after the wait, as the flash object may be gone by then.
Sequence WeaponLauncher::Flash() {
  if (GameObject* flash = MuzzleFlash.Get()) flash->SetActive(true);
  co_await Wait(0.05f);
  if (GameObject* flash = MuzzleFlash.Get()) flash->SetActive(false);
}

}  // namespace mc
