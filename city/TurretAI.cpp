// TurretAI: chase, the frame countdown, engagement by the trigger volume and the shot's ray.
#include "city/TurretAI.h"

#include <algorithm>
#include <string>

#include "city/EnemyHealth.h"
#include "city/PoliceCarHealth.h"
#include "core/GameManager.h"
#include "frontend/SoundManager.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {

constexpr float kTurretReplanDistance = 0.5f;  // metres the player moves before the path is planned again
constexpr float kTurretSnapDistance = 3.0f;    // a player this close to the mesh is chased to that point
constexpr float kTurretReachBelow = 60.0f;     // else the mesh this near below the player (roofs, the air)

// Where a turret aims: the middle of the player's volume, not the body's origin at its feet, which a ray
// from above meets only after the ground in front of it.
Vec3 TurretAimPoint(const Collider& volume) { return volume.GetTransform().TransformPoint(volume.Center()); }

}  // namespace

void TurretAI::OnCreate() {
  if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) AI = RefOf(*agent);
}

void TurretAI::OnEnable() { ShootFrames = traits_.first_shot_frames; }

NavMeshAgent* TurretAI::Agent() const { return AI.Get(); }

bool TurretAI::CountdownRuns() const {
  const NavMeshAgent* agent = Agent();
  return !agent || !agent->Enabled();
}

void TurretAI::OnUpdate() {
  if (NavMeshAgent* agent = Agent(); agent && agent->Enabled() && chaseWithAgent) Chase(*agent);
  if (!CountdownRuns()) return;
  // Counted in rendered frames, as the turrets always were: a faster frame rate fires faster.
  if (--ShootFrames <= 0) {
    Shoot = true;
    ResetShootFrames();
  }
}

void TurretAI::Chase(NavMeshAgent& agent) {
  GameManager* gm = GameManager::Instance.Get();
  GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
  if (!player) return;
  const Vec3 target = player->GetTransform().Position();
  const bool lost = !agent.HasPath() && !agent.PathPending();
  // A path search per frame per vehicle is wasted while the player stands still.
  if (has_planned_ && !lost && Distance(target, planned_for_) < kTurretReplanDistance) return;
  if (!agent.IsOnNavMesh()) {
    // Once per stretch off the mesh: a vehicle stuck there would otherwise log every frame.
    if (navmesh_failures_++ == 0) GetLog().Error("NOT ON NAVMESH");
    return;
  }
  navmesh_failures_ = 0;
  // A player high in the air has no street below within reach; the chase waits until there is one.
  if (agent.SetDestination(ChasePoint(target, agent.GetTransform().Position()))) {
    has_planned_ = true;
    planned_for_ = target;
  }
}

// The player is often above the streets: on a roof or in the air. A path to a point in the air has no end on
// the mesh, so the chase heads for the street nearest below the player.
Vec3 TurretAI::ChasePoint(const Vec3& player, const Vec3& self) const {
  NavMeshSystem* nav = GetEngine().GetSystem<NavMeshSystem>();
  if (!nav) return player;
  if (auto on_mesh = nav->SamplePosition(player, kTurretSnapDistance)) return on_mesh->position;
  if (auto below = nav->SamplePosition(Vec3(player.x, self.y, player.z), kTurretReachBelow)) return below->position;
  return player;
}

void TurretAI::OnDisable() {
  Once = false;
  has_planned_ = false;
  players_inside_.clear();
  DeactivateGunMuzzle();
}

void TurretAI::Touch(Collider& other) {
  const double now = GetTime().FixedTime();
  for (TurretContact& contact : players_inside_)
    if (contact.collider.Get() == &other) {
      contact.seen = now;
      return;
    }
  players_inside_.push_back({RefOf(other), now});
}

bool TurretAI::OtherPlayerStillInside(const Collider& leaving) {
  // Every volume still inside was reported in the last step; allow one missed step for a body waking up.
  const double oldest = GetTime().FixedTime() - 2.5 * GetTime().FixedDeltaTime();
  std::erase_if(players_inside_, [&](const TurretContact& c) {
    return !c.collider || c.collider.Get() == &leaving || c.seen < oldest;
  });
  return !players_inside_.empty();
}

void TurretAI::ResetWanted() const {
  if (!PoliceEnemy) return;
  if (GameManager* gm = GameManager::Instance.Get()) gm->ResetWantedLevelTimer();
}

void TurretAI::Engaged() {
  if (NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
  has_planned_ = false;
  ResetWanted();
}

void TurretAI::Disengaged() {
  if (VehicleDead()) return;
  if (NavMeshAgent* agent = Agent()) agent->SetEnabled(true);
}

bool TurretAI::VehicleDead() const {
  if (const PoliceCarHealth* police = GetComponent<PoliceCarHealth>(); police && police->IsDead) return true;
  const EnemyHealth* health = GetComponent<EnemyHealth>();
  return health && health->Dead;
}

// Contacts reach a switched-off component too; a wrecked or stood-down turret must not react to them.
void TurretAI::OnTriggerEnter(Collider& other) {
  if (!Enabled() || !other.Owner().CompareTag("Player") || !HearsEntryAndExit()) return;
  Touch(other);
  if (Once) return;
  Once = true;
  Engaged();
}

void TurretAI::OnTriggerStay(Collider& other) {
  if (!Enabled() || !other.Owner().CompareTag("Player")) return;
  if (HearsEntryAndExit()) Touch(other);
  Face(TurretAimPoint(other));
  Staying();
  CheckTarget();
  ResetWanted();
}

void TurretAI::OnTriggerExit(Collider& other) {
  if (!Enabled() || !other.Owner().CompareTag("Player") || !HearsEntryAndExit()) return;
  if (OtherPlayerStillInside(other) || !Once) return;
  Once = false;
  Disengaged();
}

void TurretAI::Face(const Vec3& player) {
  Transform& me = aimPivot ? *aimPivot.Get() : GetTransform();
  Vec3 at = player;
  if (traits_.flat_facing) at.y = me.Position().y;
  if (SqrLength(at - me.Position()) > 1e-6f) me.LookAt(at);
}

bool TurretAI::HitIsPlayer() const {
  if (hit.rigidbody && hit.rigidbody->Owner().CompareTag("Player")) return true;
  return hit.game_object && hit.game_object->CompareTag("Player");
}

void TurretAI::CheckTarget() {
  if (!Shoot || VehicleDead()) return;
  GameObject* spawner = GunBulletSpawner.Get();
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  if (!spawner || !physics) {
    Shoot = false;
    return;
  }
  const Transform& muzzle = spawner->GetTransform();
  // Trigger volumes (range spheres, sensors) are not bodies a shot can strike.
  const bool struck =
      physics->Raycast(muzzle.Position(), muzzle.Forward(), hit, traits_.ray_range, layerMask, QueryTriggers::Ignore);
  if (struck && HitIsPlayer()) {
    FireAtPlayer();
    CancelInvoke(&TurretAI::DeactivateGunMuzzle);
    Invoke(&TurretAI::DeactivateGunMuzzle, kMuzzleOffDelay);
  }
  if (struck) RayHitSomething();
  if (struck || traits_.clear_shot_on_miss) Shoot = false;
}

void TurretAI::FireAtPlayer() {
  SetActiveIfPresent(GunMuzzle, true);
  if (const Template* effect = GunHit.get()) {
    GameObject& spawned = GetEngine().Instantiate(*effect, hit.point, kIdentity);
    GetEngine().Destroy(spawned, kGunHitLifetime);
  }
  if (GameManager* gm = GameManager::Instance.Get()) gm->PlayerDamage(ShootDamage);
  if (LineRenderer* line = TargetLine.Get()) {
    line->SetPositionCount(2);
    line->SetPosition(0, line->GetTransform().Position());
    line->SetPosition(1, hit.point);
    line->Owner().SetActive(true);
  }
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayEnemyShootSound();
}

void TurretAI::ActivateGunMuzzle() { SetActiveIfPresent(GunMuzzle, true); }

void TurretAI::DeactivateGunMuzzle() {
  if (LineRenderer* line = TargetLine.Get()) line->Owner().SetActive(false);
  SetActiveIfPresent(GunMuzzle, false);
}

}  // namespace mc
