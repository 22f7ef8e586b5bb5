// RangedWeapon: a hand-held gun. A trigger pull plays the flash and the shot sound and fires its pellets:
// hit-scan rays with a tracer each, or physical projectiles from the shared pool.
#pragma once

#include <cstdint>
#include <string>

#include "character/IKSettings.h"
#include "combat/Weapon.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/math/Math.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Registries.h"

namespace mc {

class AudioSource;
class GameObject;
class ParticleSystem;
struct Template;
class Transform;

class RangedWeapon : public Weapon {
 public:
  // Every layer but "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRayLayers = kAllLayers & ~(1u << 2);

  int weaponID = 0;  // not read
  bool useIKOnIdle = false;
  Ref<ParticleSystem> muzzleFlash;  // its position is where tracers and projectiles start
  float fireRate = 0.0f;            // real seconds between trigger pulls
  float magzineSize = 0.0f;
  float currentAmmo = 0.0f;
  float totalAmmo = 0.0f;
  AnimationCurve recoilY;  // tilt over recoil time 0..1
  AnimationCurve recoilZ;  // push-back over recoil time 0..1
  bool infinityAmmo = false;
  float spread = 0.0f;  // the aim point scatters inside a ball of spread x 0.01
  float range = 0.0f;   // length of a missed shot
  float numOfBulletsPerShot = 0.0f;
  float lastFireTime = 0.0f;  // real time of the last trigger pull
  std::string bulletId;       // not read
  Vec3 leftHandIK{0.0f};
  Vec3 rightHandIkPos{0.0f}, rightHandIkRotation{0.0f};  // not read
  float bulletSpeed = 0.0f;
  bool notLookAtIdle = false, alwaysAim = false;  // not read
  bool raycastShoot = false;                      // hit-scan with a tracer; otherwise a projectile
  std::string bullet_Id = "Rpg";                  // pool of the tracer or projectile
  bool isFireWeapon = false;
  IKSettings ikSettings;
  Ref<AudioSource> aud;  // found before the first frame when not wired
  // What the shot rays see (content): the shooter's own layer is left out so a shot never stops in it.
  std::uint32_t rayLayers = kDefaultRayLayers;

  RangedWeapon() { weaponType = WeaponType::RangedWeapon; }

  void OnStart() override;

  void Shoot(Transform& aimPivot, const Vec3& aimPosition, Transform& owner);
  void ActualShoot(Transform& aimPivot, const Vec3& aimPosition, Transform& owner);
  // The refill rule: a full magazine from the reserve, or what the reserve has left.
  void ReloadWeapon();
  void Attack() {}

  // Where the flash is, or the gun itself without one.
  Vec3 MuzzlePosition() const;
};

}  // namespace mc
