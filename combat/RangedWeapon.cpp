// RangedWeapon: the trigger pull, the pellets and the refill rule.
#include "combat/RangedWeapon.h"

#include <cmath>

#include "combat/BulletLine.h"
#include "combat/IHitable.h"
#include "combat/ObjectPooler.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Fires a gun's pellets and refills its magazine. Before firing, the audio source is taken from
// the gun's own object unless one is already wired. Shoot wraps ActualShoot with flash and sound;
// for each pellet ActualShoot casts a ray to find the end point, then sends a pooled object from
// the muzzle towards it. Ammunition is not checked or spent while firing, so the caller must do
// both.
void RangedWeapon::OnStart() {
  if (!aud)
    if (AudioSource* source = GetComponent<AudioSource>()) aud = RefOf(*source);
}

Vec3 RangedWeapon::MuzzlePosition() const {
  if (const ParticleSystem* flash = muzzleFlash.Get()) return flash->GetTransform().Position();
  return GetTransform().Position();
}

void RangedWeapon::Shoot(Transform& aimPivot, const Vec3& aimPosition, Transform& owner) {
  if (ParticleSystem* flash = muzzleFlash.Get()) flash->Restart();
  ActualShoot(aimPivot, aimPosition, owner);
  if (AudioSource* source = aud.Get()) source->Play();
}

void RangedWeapon::ActualShoot(Transform& aimPivot, const Vec3& aimPosition, Transform& /*owner*/) {
  if (numOfBulletsPerShot <= 0.0f) return;
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  ObjectPooler* pooler = ObjectPoolerHandler::objectPooler();
  // The ray starts ahead of the aim pivot while the pooled shot starts at the muzzle; both head
  // for the same end point.
  const Vec3 origin = aimPivot.Position() + aimPivot.Forward() * 0.5f;
  const Vec3 muzzle = MuzzlePosition();
  // The count is a float, so a fraction adds a pellet: 2.5 fires three.
  for (int pellet = 0; static_cast<float>(pellet) < numOfBulletsPerShot; ++pellet) {
    Vec3 dir = (aimPosition + GetRandom().InsideUnitSphere() * spread * 0.01f) - origin;
    // Scatter can put the aim point on the origin, and a zero vector has no direction to
    // normalise.
    if (SqrLength(dir) <= 0.0f) dir = aimPivot.Forward();
    dir = Normalized(dir);
    Vec3 end = origin + dir * range;
    RaycastHit hit;
    // Trigger volumes (sensors, pickups) never stop a bullet.
    if (physics && physics->Raycast(origin, dir, hit, kMaxQueryDistance, rayLayers, QueryTriggers::Ignore)) {
      end = hit.point;
      // Only hit-scan guns deal damage here; for a projectile the ray just sets where it is aimed.
      if (raycastShoot && hit.game_object)
        if (IHitable* target = hit.game_object->GetComponent<IHitable>()) target->ApplyDamage(damage, isFireWeapon);
    }
    GameObject* shot = pooler ? pooler->GetObject(bullet_Id) : nullptr;
    // An empty pool costs a hit-scan pellet only its tracer, since the damage is already dealt.
    if (!shot) continue;
    Transform& t = shot->GetTransform();
    t.SetPosition(muzzle);
    const Vec3 to_end = end - muzzle;
    if (SqrLength(to_end) > 0.0f) t.LookAt(end);
    if (raycastShoot) {
      if (BulletLine* line = shot->GetComponent<BulletLine>())
        line->direction = SqrLength(to_end) > 0.0f ? Normalized(to_end) : dir;
      shot->SetActive(true);
    } else {
      RigidBody* body = shot->GetComponent<RigidBody>();
      // A pooled body may still carry speed from its last flight, which would add to the new push.
      if (body) body->SetVelocity(Vec3(0.0f));
      shot->SetActive(true);
      if (body) body->AddForce(t.Forward() * bulletSpeed * 1000.0f, ForceMode::Force);
    }
  }
}

void RangedWeapon::ReloadWeapon() {
  if (infinityAmmo) {
    currentAmmo = magzineSize;
  } else if (totalAmmo >= magzineSize) {
    currentAmmo = magzineSize;
    totalAmmo -= magzineSize;
  } else {
    // The count is replaced, not added to. With a magazine of 30, a reserve of 100 becomes 30
    // loaded and 70 left; a reserve of 20 becomes 20 and 0.
    currentAmmo = totalAmmo;
    totalAmmo = 0.0f;
  }
}

}  // namespace mc
