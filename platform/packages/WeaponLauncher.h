// WeaponLauncher: the weapon launcher package's mounted launcher. Shoot() fires one projectile from its
// muzzle, at most once per FireRate seconds; the projectile template does the rest.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Template.h"

namespace mc {

class WeaponLauncher : public Component {
 public:
  Template Missile;             // the projectile
  Ref<Transform> MissileOuter;  // the muzzle; the launcher itself when unset
  Ref<GameObject> OwnerObject;      // who fired, passed on to the projectile (its hits never count on it)
  float FireRate = 0.1f;        // seconds between shots
  float Spread = 0.0f;          // degrees of random aim error
  AudioClipPtr SoundGun;
  Ref<GameObject> MuzzleFlash;  // shown briefly with each shot

  // One shot, unless the last one was less than FireRate ago. True when it fired.
  bool Shoot();
  int ShotsFired() const { return shots_; }

 private:
  Sequence Flash();
  double last_shot_ = -1e9;
  int shots_ = 0;
};

}  // namespace mc
