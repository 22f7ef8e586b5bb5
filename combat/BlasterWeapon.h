// BlasterWeapon and BlasterBullet: a decorative auto-firing blaster. Every Duration seconds it flashes and
// launches a bolt that flies straight, stops at what it meets with an impact effect, and goes away; bolts
// deal no damage. ProjectileSpawnPos only marks a spawn point in content.
#pragma once

#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class ManualLightBehavior;
class ParticleSystem;
struct Template;

class BlasterWeapon : public Component {
 public:
  static constexpr float kFirstShot = 1.0f;  // seconds after the first frame

  std::shared_ptr<Template> Bullet;
  Ref<ParticleSystem> MuzzleFlashPs;
  Ref<::mc::ManualLightBehavior> ManualLightBehavior;  // the flash light
  float BulletSpeed = 1.0f;
  float LifeTime = 2.0f;
  float LifeTimeAfterCollision = 1.0f;
  float Duration = 1.0f;
  bool DestroyOnCollision = true;

  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void Fire();
  void InstantiateBullet(const Template& bullet);

 private:
  void SetEmission(bool on);
  bool _isEnabled = false;
  std::vector<Ref<ParticleSystem>> _muzzleFlashParticleSystems;
};

class BlasterBullet : public Component {
 public:
  float Speed = 1.0f;
  float LifeTime = 2.0f;
  float LifeTimeAfterCollision = 1.0f;
  bool DestroyOnCollision = true;
  std::shared_ptr<Template> ImpactEffect;

  void OnStart() override;
  void OnUpdate() override;
  bool HasHit() const { return _isCollisionDetected; }

 private:
  bool _isCollisionDetected = false;
};

class ProjectileSpawnPos : public Component {};

}  // namespace mc
