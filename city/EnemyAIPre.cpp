// EnemyAIPre: chasing over the navigation mesh, engagement by the range volume, and the hit-scan shot.
#include "city/EnemyAIPre.h"

#include <algorithm>

#include "city/EnemyHealth.h"
#include "core/GameManager.h"
#include "frontend/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Engine.h"

namespace mc {

namespace {


}  // namespace

void EnemyAIPre::OnCreate() {
  if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) AI = RefOf(*agent);
  SetActiveIfPresent(Gun, true);
}

void EnemyAIPre::OnUpdate() {
  NavMeshAgent* agent = AI.Get();
  if (!agent || !agent->Enabled()) return;
  GameManager* gm = GameManager::Instance.Get();
  GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
  if (!player || !agent->IsOnNavMesh()) return;
  const Vec3 target = player->GetTransform().Position();
  // Asking the crowd for a new path every frame costs a path search per soldier per frame; the path is
  // planned again only when the player has moved or the agent has lost it.
  const bool lost = !agent->HasPath() && !agent->PathPending();
  if (has_planned_ && !lost && Distance(target, planned_for_) < kReplanDistance) return;
  if (agent->SetDestination(ChasePoint(target, agent->GetTransform().Position()))) {
    has_planned_ = true;
    planned_for_ = target;
    if (navmesh_failures_ > 1)
      GetLog().Info("Soldier '" + Owner().Name() + "' has a path again after " + std::to_string(navmesh_failures_) +
                    " failed requests");
    navmesh_failures_ = 0;
  } else if (navmesh_failures_++ == 0) {
    // Once per run of failures: a soldier stuck off the mesh would otherwise log every frame.
    GetLog().Error("NOT ON NAVMESH");
  }
}

// The player is often above the streets the soldiers walk: on a roof, jumping, gliding or flying. A path to
// a point in the air has no end on the mesh, so they head for the street nearest below the player instead.
Vec3 EnemyAIPre::ChasePoint(const Vec3& player, const Vec3& self) const {
  NavMeshSystem* nav = GetEngine().GetSystem<NavMeshSystem>();
  if (!nav) return player;
  if (auto hit = nav->SamplePosition(player, kChaseSnapDistance)) return hit->position;
  if (auto hit = nav->SamplePosition(Vec3(player.x, self.y, player.z), kChaseReachBelow)) return hit->position;
  // Nowhere walkable near: the request fails and says so.
  return player;
}

void EnemyAIPre::OnDisable() {
  Once = false;
  has_planned_ = false;
}

bool EnemyAIPre::IsPlayer(const Collider& other) const { return other.Owner().CompareTag("Player"); }

void EnemyAIPre::SetShooting(bool shooting) {
  if (Animator* animator = GetComponent<Animator>()) animator->SetBool("Shooting", shooting);
}

void EnemyAIPre::Touch(Collider& other) {
  const double now = GetTime().FixedTime();
  for (PlayerContact& contact : players_inside_)
    if (contact.collider.Get() == &other) {
      contact.seen = now;
      return;
    }
  players_inside_.push_back({RefOf(other), now});
}

bool EnemyAIPre::OtherPlayerStillInside(const Collider& leaving) {
  // Every volume still inside was reported in the last step; allow one missed step for a body waking up.
  const double oldest = GetTime().FixedTime() - 2.5 * GetTime().FixedDeltaTime();
  std::erase_if(players_inside_, [&](const PlayerContact& c) {
    return !c.collider || c.collider.Get() == &leaving || c.seen < oldest;
  });
  return !players_inside_.empty();
}

bool EnemyAIPre::HasDied() const {
  const EnemyHealth* health = GetComponent<EnemyHealth>();
  return health && health->Dead;
}

void EnemyAIPre::OnTriggerEnter(Collider& other) {
  if (!IsPlayer(other)) return;
  Touch(other);
  if (Once) return;
  if (NavMeshAgent* agent = AI.Get()) agent->SetEnabled(false);
  Once = true;
  has_planned_ = false;
  SetShooting(true);
  if (PoliceEnemy)
    if (GameManager* gm = GameManager::Instance.Get()) gm->ResetWantedLevelTimer();
}

void EnemyAIPre::OnTriggerStay(Collider& other) {
  if (!IsPlayer(other)) return;
  Touch(other);
  Transform& me = GetTransform();
  // The player's body, not the limb volume that happens to be inside.
  const RigidBody* body = other.AttachedRigidBody();
  Vec3 at = (body ? body->Owner() : other.Owner()).GetTransform().Position();
  at.y = me.Position().y;  // turn about the vertical axis only
  if (SqrLength(at - me.Position()) > 1e-6f) me.LookAt(at);
  if (NavMeshAgent* agent = AI.Get()) agent->SetEnabled(false);
  CheckTarget();
  if (PoliceEnemy)
    if (GameManager* gm = GameManager::Instance.Get()) gm->ResetWantedLevelTimer();
}

void EnemyAIPre::OnTriggerExit(Collider& other) {
  if (!IsPlayer(other)) return;
  if (OtherPlayerStillInside(other) || !Once) return;
  Once = false;
  SetShooting(false);
  // Death switches the range volume off, which ends its contacts; that is not the player leaving, and a
  // dead soldier must not start chasing again.
  if (HasDied()) return;
  if (NavMeshAgent* agent = AI.Get()) agent->SetEnabled(true);
}

void EnemyAIPre::ActivateGunMuzzle() {
  SetActiveIfPresent(GunMuzzle, true);
  Shoot = true;
}

void EnemyAIPre::DeactivateGunMuzzle() {
  if (LineRenderer* line = TargetLine.Get()) line->Owner().SetActive(false);
  SetActiveIfPresent(GunMuzzle, false);
}

void EnemyAIPre::CheckTarget() {
  if (!Shoot) return;
  Shoot = false;
  GameObject* spawner = GunBulletSpawner.Get();
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  if (!spawner || !physics) return;
  const Transform& muzzle = spawner->GetTransform();
  // Trigger volumes (range spheres, sensors) are not bodies a bullet can strike.
  if (!physics->Raycast(muzzle.Position(), muzzle.Forward(), hit, kShotRange, layerMask, QueryTriggers::Ignore))
    return;
  SetActiveIfPresent(Gun, true);
  if (const Template* effect = GunHit.get()) {
    GameObject& spawned = GetEngine().Instantiate(*effect, hit.point, kIdentity);
    GetEngine().Destroy(spawned, kGunHitLifetime);
  }
  GameManager* gm = GameManager::Instance.Get();
  if (gm) gm->PlayerDamage(ShootDamage);
  if (LineRenderer* line = TargetLine.Get()) {
    line->SetPositionCount(2);
    line->SetPosition(0, line->GetTransform().Position());
    line->SetPosition(1, hit.point);
    line->Owner().SetActive(true);
  }
  if (SoundManager* sound = SoundManager::Instance.Get()) {
    if (PoliceEnemy)
      sound->PlayEnemyLaserShootSound();
    else
      sound->PlayEnemyShootSound();
  }
}

}  // namespace mc
