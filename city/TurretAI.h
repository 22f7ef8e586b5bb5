// TurretAI: the one turret of tanks, helicopters and flying enemies. A trigger volume finds the player, a
// frame countdown paces the shots, and a ray from the muzzle decides each one. What differs per kind (ray
// length, first shot, facing, hit-scan or missile, when a due shot is spent) is a table the kinds fill in.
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
class Transform;
class LineRenderer;
class NavMeshAgent;
struct Template;

// The differences between the turret kinds.
struct TurretTraits {
  float ray_range = 90.0f;       // metres the shot's ray reaches
  int first_shot_frames = 100;   // frames from being enabled to the first due shot
  bool flat_facing = true;       // true: turn about the vertical axis only; false: look straight at the player
  bool clear_shot_on_miss = true;  // false: a due shot waits until the ray meets something
};

class TurretAI : public Component {
 public:
  static constexpr int kShotFrames = 100;         // frames between shots, counted in rendered frames
  static constexpr float kMuzzleOffDelay = 1.0f;  // seconds the flash and tracer stay after a shot
  static constexpr float kGunHitLifetime = 1.5f;  // seconds an impact effect stays in the scene

  Ref<NavMeshAgent> AI;  // fetched on creation; none: the turret never chases
  bool Once = false;     // engaged: the player is inside the trigger volume
  Ref<GameObject> GunBulletSpawner;  // shots leave from here along its forward axis
  Ref<GameObject> GunMuzzle;
  std::shared_ptr<const Template> GunHit;
  bool Shoot = false;  // a shot is due
  Ref<LineRenderer> TargetLine;
  int ShootDamage = 0;
  int ShootFrames = kShotFrames;
  std::uint32_t layerMask = 0;  // what the ray can strike; only a "Player"-tagged hit is a hit
  RaycastHit hit;
  bool PoliceEnemy = false;  // reports contact to the wanted-level timer
  // The part that turns to the player (a helicopter's airframe above its agent); none: the object itself.
  Ref<Transform> aimPivot;
  // False when another component of the vehicle drives its agent after the player.
  bool chaseWithAgent = true;

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void CheckTarget();
  void ActivateGunMuzzle();
  void DeactivateGunMuzzle();
  void ResetShootFrames() { ShootFrames = kShotFrames; }

  const TurretTraits& Traits() const { return traits_; }

 protected:
  explicit TurretAI(TurretTraits traits) : traits_(traits) {}

  // Whether the shot countdown runs this frame.
  virtual bool CountdownRuns() const;
  // False: the turret ignores the player coming and going (a helicopter without an agent).
  virtual bool HearsEntryAndExit() const { return true; }
  virtual void Engaged();     // the player came in
  virtual void Staying() {}   // each physics step the player is inside, before the shot check
  virtual void Disengaged();  // the player left
  // A due shot whose ray struck the player: hit-scan damage unless the kind fires something else.
  virtual void FireAtPlayer();
  // Any ray hit, the player or not.
  virtual void RayHitSomething() {}

  void ResetWanted() const;
  NavMeshAgent* Agent() const;
  // A wrecked vehicle (its health class says so) neither fires nor chases again when its volume goes off.
  bool VehicleDead() const;

 private:
  void Chase(NavMeshAgent& agent);
  Vec3 ChasePoint(const Vec3& player, const Vec3& self) const;
  void Face(const Vec3& player);
  bool HitIsPlayer() const;

  // "Player"-tagged volumes inside, with the physics time each was last reported: a body of several
  // volumes engages once and leaves with the last; one whose contact ended unheard ages out.
  struct TurretContact {
    Ref<Collider> collider;
    double seen = 0.0;
  };
  void Touch(Collider& other);
  bool OtherPlayerStillInside(const Collider& leaving);

  TurretTraits traits_;
  std::vector<TurretContact> players_inside_;
  bool has_planned_ = false;
  int navmesh_failures_ = 0;  // frames off the mesh in a row; the first is logged
  Vec3 planned_for_{0.0f};
};

}  // namespace mc
