// BlasterWeapon: the repeating shot; BlasterBullet: the bolt's flight and its one impact.
#include "combat/BlasterWeapon.h"

#include <functional>

#include "city/ManualLightBehavior.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// Fires bolts on a repeating timer and flies each one until it hits or its time runs out. The
// helper here gathers the muzzle flash's whole particle tree once, so that enabling and disabling
// the weapon can switch emission on every system in it. Fire passes the weapon's settings to a new
// bolt, and from then on BlasterBullet moves itself and looks for a hit.
void BlasterCollectParticles(Transform& t, std::vector<Ref<ParticleSystem>>& out) {
  if (ParticleSystem* p = t.Owner().GetComponent<ParticleSystem>()) out.push_back(RefOf(*p));
  for (Transform* child : t.Children()) BlasterCollectParticles(*child, out);
}

}  // namespace

void BlasterWeapon::OnCreate() {
  if (ParticleSystem* flash = MuzzleFlashPs.Get()) {
    flash->Stop();
    BlasterCollectParticles(flash->GetTransform(), _muzzleFlashParticleSystems);
  }
}

// The repeat interval is read once here, so a later change to Duration does not reach this timer.
void BlasterWeapon::OnStart() { InvokeRepeating(&BlasterWeapon::Fire, kFirstShot, Duration); }

void BlasterWeapon::OnEnable() {
  _isEnabled = true;
  SetEmission(true);
}

void BlasterWeapon::OnDisable() {
  SetEmission(false);
  _isEnabled = false;
}

void BlasterWeapon::SetEmission(bool on) {
  for (const Ref<ParticleSystem>& ref : _muzzleFlashParticleSystems)
    if (ParticleSystem* p = ref.Get()) p->Settings().emission_enabled = on;
}

void BlasterWeapon::Fire() {
  // A repeat that comes due while the weapon is disabled ends here, with no flash and no bolt.
  if (!_isEnabled) return;
  if (mc::ManualLightBehavior* flash = ManualLightBehavior.Get()) flash->Play();
  if (ParticleSystem* flash = MuzzleFlashPs.Get()) flash->Play();
  if (Bullet) InstantiateBullet(*Bullet);
}

void BlasterWeapon::InstantiateBullet(const Template& bullet) {
  GameObject& bolt = GetEngine().Instantiate(bullet, GetTransform().Position(), GetTransform().Rotation());
  if (BlasterBullet* b = bolt.GetComponent<BlasterBullet>()) {
    b->Speed = BulletSpeed;
    b->LifeTime = LifeTime;
    b->LifeTimeAfterCollision = LifeTimeAfterCollision;
    b->DestroyOnCollision = DestroyOnCollision;
  }
  GetEngine().Destroy(bolt, LifeTime);
}

void BlasterBullet::OnStart() { GetEngine().Destroy(Owner(), LifeTime); }

void BlasterBullet::OnUpdate() {
  if (_isCollisionDetected) return;
  Transform& t = GetTransform();
  const float step = Speed * GetTime().DeltaTime();
  t.SetPosition(t.Position() + t.Forward() * step);
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  RaycastHit hit;
  // The ray starts at the position just reached and looks two steps ahead. At speed 1 and a 0.02 s
  // frame the bolt moves 0.02 and probes the next 0.04, so the next step is already covered.
  // Without a hit it flies on.
  if (!physics || !physics->Raycast(t.Position(), t.Forward(), hit, step * 2.0f)) return;
  _isCollisionDetected = true;
  t.SetPosition(hit.point);
  if (DestroyOnCollision) GetEngine().Destroy(Owner(), LifeTimeAfterCollision);
  // One impact per bolt, on the hit only; it goes away by itself.
  if (ImpactEffect) {
    GameObject& impact = GetEngine().Instantiate(*ImpactEffect, hit.point, kIdentity);
    // The bolt already sits at the hit point, so this target lies one normal away and the effect
    // faces out of the surface.
    impact.GetTransform().LookAt(t.Position() + hit.normal);
    GetEngine().Destroy(impact, LifeTime);
  }
}

}  // namespace mc
