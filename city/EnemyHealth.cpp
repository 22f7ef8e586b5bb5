// EnemyHealth: damage intake by source, the one-time death sequence and the return to the pool.
#include "city/EnemyHealth.h"

#include <algorithm>

#include "city/EnemyAIPre.h"
#include "city/MobInteractable.h"
#include "combat/AggressiveHitDetector.h"
#include "core/GameManager.h"
#include "frontend/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/ShooterHit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Image.h"

namespace mc {

namespace {


// Turns hits into lost health and runs an enemy through death and back to its pool. OnHit and
// ApplyDamage spawn particles and pass a fixed amount to DealDamage, which lowers Health, wakes
// the health reader and calls Die at zero or below. Die switches the body off part by part,
// reports the kill and schedules Reset, which restores those parts and deactivates the object.
// Dead spans the time between the two and keeps further lethal hits from counting.
template <class T>
void EnableOn(const GameObject& object, bool enabled) {
  // An object without the component is left as it is, so callers need not check for it first.
  if (T* c = object.GetComponent<T>()) c->SetEnabled(enabled);
}

}  // namespace

void EnemyHealth::OnStart() {
  Health = maxHealth;
  HealthWritten();
}

void EnemyHealth::HealthWritten() { health_watcher_.Wake(); }

void EnemyHealth::DealDamage(int Damage) {
  // Health is not clamped. From 100, two bullets of 50 bring it to exactly 0, while one
  // ApplyDamage hit of 150 leaves -50; both count as lethal.
  Health -= static_cast<float>(Damage);
  HealthWritten();
  if (HealthCanvas)
    if (Image* bar = HealthBar.Get()) bar->SetFillAmount(maxHealth > 0.0f ? Health / maxHealth : 0.0f);
  // Control comes back here after a death, so a gangster killed by its first hit still provokes
  // its partner below.
  if (Health <= 0.0f) Die();
  // A gangster's first hit turns it and its partner on the player.
  if (MobsterEnemy && !Hit) {
    if (AggressiveHitDetector* detector = GetComponent<AggressiveHitDetector>()) detector->ManualCollision();
    if (ParentPool* pool = GetComponent<ParentPool>())
      if (MobInteractable* encounter = pool->MobTriggerPool.Get())
        if (MobTrigger* trigger = encounter->GetComponent<MobTrigger>()) trigger->DeactivateTriggerManually();
    // Makes the provocation happen once per life; Reset clears it for a poolable gangster.
    Hit = true;
  }
}

void EnemyHealth::OnHit(const ShooterHit& hit) {
  SpawnHitEffect(hit.Position);
  DealDamage(kOnHitAmount);
}

void EnemyHealth::ApplyDamage(float /*amount*/, bool /*fire*/) {
  // Kept on purpose: every hitbox, projectile and power costs a soldier the same, whatever it carries.
  SpawnHitEffect(GetTransform().Position());
  DealDamage(kApplyDamageAmount);
}

void EnemyHealth::SpawnHitEffect(const Vec3& position) {
  const Template* effect = enemyEffectParticles.get();
  if (!effect) return;
  // A long fight spawns many of these; each goes away by itself.
  GameObject& spawned = GetEngine().Instantiate(*effect, position, kIdentity);
  GetEngine().Destroy(spawned, kHitEffectLifetime);
}

void EnemyHealth::Die() {
  SetActiveIfPresent(HealthCanvas, false);
  // Several lethal hits in one step reach here; only the first one is a kill.
  if (Dead) return;
  GameManager* gm = GameManager::Instance.Get();
  GameObject& self = Owner();
  Transform& body = GetTransform();

  if (!isDragon)
    if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayDieSound();
  if (gm) gm->RegisterEnemyKill(DeathPoints);
  // The effect is moved to the body while Die has yet to activate it, so it appears where the
  // enemy fell.
  if (GameObject* effect = DeathEffect.Get()) effect->GetTransform().SetPositionAndRotation(body.Position(), body.Rotation());
  for (const Ref<MeshRenderer>& mesh : CharacterMeshes)
    if (MeshRenderer* m = mesh.Get()) m->SetEnabled(false);
  EnableOn<Animator>(self, false);
  if (GameObject* sphere = EnemyRangeSphere.Get()) EnableOn<Collider>(*sphere, false);
  // A kinematic body is no longer moved by gravity or forces, which matters because its capsule is
  // switched off just below and could not hold it up.
  if (RigidBody* rigid = GetComponent<RigidBody>()) rigid->SetKinematic(true);
  EnableOn<NavMeshAgent>(self, false);
  EnableOn<CapsuleCollider>(self, false);
  if (EnemyAIPre* ai = EnemyArtificialIntelligence.Get()) {
    SetActiveIfPresent(ai->GunMuzzle, false);
    if (LineRenderer* line = ai->TargetLine.Get()) line->Owner().SetActive(false);
    SetActiveIfPresent(ai->Gun, false);
  }
  SetActiveIfPresent(DeathDoll, true);
  SetActiveIfPresent(DeathEffect, true);
  if (gm) gm->IncreaseWantedLevel(LifeValue);
  if (!PoolableEnemy) {
    GetEngine().Destroy(self, kDestroyDelay);
  } else if (PoliceEnemy && gm) {
    // A dying police enemy leaves the list now and is put back by Reset, so the list does not
    // offer it during the death sequence.
    std::erase_if(gm->PolicePoolListE, [&](const Ref<GameObject>& o) { return o.Get() == &self; });
  }
  if (QuestEnemy && gm) gm->RegisterQuestEnemyKill(body);
  if (PoliceRobotEnemy && gm) {
    // A police robot frees its place at the moment of death; a PoliceEnemy does so only in Reset,
    // kResetDelay later.
    --gm->ActivePoliceCars;
    gm->SpawnPoliceCars();
  }
  // A non-poolable enemy is destroyed before this is due, which drops the call.
  Invoke(&EnemyHealth::Reset, kResetDelay);
  if (gm) gm->ActivateHealthPickUp(body);
  // Stays set until Reset. Hits in between still lower Health and reach Die, but return there
  // before any score, sound or pickup.
  Dead = true;
}

// Undoes the switches made by Die, refills the health, hands the enemy to the list its flags call
// for, and only then puts it to sleep.
void EnemyHealth::Reset() {
  GameManager* gm = GameManager::Instance.Get();
  GameObject& self = Owner();
  EnableOn<Animator>(self, true);
  if (GameObject* sphere = EnemyRangeSphere.Get()) EnableOn<Collider>(*sphere, true);
  if (RigidBody* rigid = GetComponent<RigidBody>()) rigid->SetKinematic(false);
  EnableOn<NavMeshAgent>(self, true);
  EnableOn<CapsuleCollider>(self, true);
  SetActiveIfPresent(DeathDoll, false);
  SetActiveIfPresent(DeathEffect, false);
  Health = maxHealth;
  // Anything that writes Health must do this too, or a reader paused through WakeOnHealthChange
  // misses the change.
  HealthWritten();
  if (PoliceEnemy && gm) {
    gm->PolicePoolListE.push_back(self.GetRef());
    --gm->ActivePoliceCars;
    gm->SpawnPoliceCars();
  }
  for (const Ref<MeshRenderer>& mesh : CharacterMeshes)
    if (MeshRenderer* m = mesh.Get()) m->SetEnabled(true);
  Dead = false;
  if (PoolableEnemy) {
    if (QuestEnemy) {
      // Only quest enemies join EnemyPool. A poolable enemy without the quest, police or gangster
      // flag enters no list here and is simply left inactive.
      if (gm) gm->EnemyPool.push_back(self.GetRef());
    } else if (MobsterEnemy) {
      // Back to a calm gangster that a bump or a hit can provoke again.
      if (AggressiveHitDetector* detector = GetComponent<AggressiveHitDetector>()) {
        detector->CollisionDetected = false;
        detector->SupportEnemy = false;
        SetActiveIfPresent(detector->DangerCanvas, true);
        SetActiveIfPresent(detector->CrossHair, false);
      }
      if (ParentPool* pool = GetComponent<ParentPool>())
        if (MobInteractable* encounter = pool->MobTriggerPool.Get()) encounter->RegisterPoolDeath();
      Hit = false;
    }
  }
  // Whoever reuses the enemy must enable EnemyAIPre and this component again as well as activate
  // the object; activation alone does not undo these two switches.
  EnableOn<EnemyAIPre>(self, false);
  SetEnabled(false);
  self.SetActive(false);
}

}  // namespace mc
