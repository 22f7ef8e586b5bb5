// EnemyAIPre: a foot enemy's chase and fire: runs at the player over the navigation mesh, stops inside its
// range volume, turns to the player and fires one hit-scan shot per muzzle event of its shooting animation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Collider;
class GameObject;
class LineRenderer;
class NavMeshAgent;
struct Template;

class EnemyAIPre : public Component {
 public:
  static constexpr float kShotRange = 90.0f;       // metres
  static constexpr float kGunHitLifetime = 1.5f;   // seconds an impact effect stays in the scene
  static constexpr float kReplanDistance = 0.5f;   // metres the player moves before the path is planned again
  static constexpr float kChaseSnapDistance = 3.0f;  // a player this close to the mesh is chased to that point
  static constexpr float kChaseReachBelow = 40.0f;   // else the mesh this near below the player (roof, air)

  Ref<NavMeshAgent> AI;  // fetched on creation
  bool Once = false;     // engaged: the player is inside the range volume
  Ref<GameObject> GunBulletSpawner;  // shots leave from here along its forward axis
  Ref<GameObject> GunMuzzle;
  std::shared_ptr<const Template> GunHit;
  bool Shoot = false;  // set by the muzzle event, used up by the next CheckTarget
  Ref<LineRenderer> TargetLine;
  int ShootDamage = 0;
  Ref<GameObject> Gun;
  std::uint32_t layerMask = 0;  // any hit on these layers hurts the player, so hold only the player's
  RaycastHit hit;
  bool PoliceEnemy = false;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // Muzzle events of the shooting clip.
  void ActivateGunMuzzle();
  void DeactivateGunMuzzle();
  void CheckTarget();

 private:
  Vec3 ChasePoint(const Vec3& player, const Vec3& self) const;
  bool IsPlayer(const Collider& other) const;
  void SetShooting(bool shooting);
  bool HasDied() const;

  // "Player"-tagged volumes inside the range, with the physics time each was last reported there: a body of
  // several volumes engages once and leaves with the last. A volume whose contact ended unheard (its object
  // hidden or destroyed) stops being reported and ages out.
  struct PlayerContact {
    Ref<Collider> collider;
    double seen = 0.0;
  };
  void Touch(Collider& other);
  bool OtherPlayerStillInside(const Collider& leaving);
  std::vector<PlayerContact> players_inside_;
  bool has_planned_ = false;
  int navmesh_failures_ = 0;  // failed requests in a row; the first is logged
  Vec3 planned_for_{0.0f};
};

}  // namespace mc
