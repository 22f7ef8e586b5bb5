// EnemyHelicopterAI: the missile launch and the states the dragons and bots play.
#include "city/EnemyHelicopterAI.h"

#include "frontend/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Supplies the launcher's side of the TurretAI hooks: what to fire, which animation state to play,
// and whether the player's coming and going matters. Engaged and Disengaged run the base behaviour
// first and add a bot's animation after it. A navigation agent is what makes the enemy listen for
// entry and exit.
void EnemyHelicopterAI::OnEnable() {
  TurretAI::OnEnable();
  if (Animator* animator = GetComponent<Animator>()) anim = RefOf(*animator);
  if (isBot) Shoot = true;
}

bool EnemyHelicopterAI::HearsEntryAndExit() const { return Agent() != nullptr; }

void EnemyHelicopterAI::PlayState(const char* state) {
  // A model whose first layer lacks the named state keeps its current animation.
  if (Animator* animator = anim.Get(); animator && animator->LayerCount() > 0 && animator->HasState(0, state))
    animator->Play(state);
}

void EnemyHelicopterAI::Engaged() {
  TurretAI::Engaged();
  if (isBot) PlayState("Idle");
}

void EnemyHelicopterAI::Staying() {
  if (NavMeshAgent* agent = Agent()) agent->SetEnabled(false);
}

void EnemyHelicopterAI::Disengaged() {
  TurretAI::Disengaged();
  if (isBot) PlayState("Run");
}

void EnemyHelicopterAI::FireAtPlayer() {
  SetActiveIfPresent(GunMuzzle, true);
  GameObject* spawner = GunBulletSpawner.Get();
  const Template* missile = Missile.get();
  if (!spawner || !missile) return;
  const Transform& muzzle = spawner->GetTransform();
  // The muzzle's rotation is the aim: EnemyMissile pushes itself along its own forward axis when
  // it starts.
  GetEngine().Instantiate(*missile, muzzle.Position(), muzzle.Rotation());
  MissileFired = true;
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayEnemyLaserShootSound();
}

void EnemyHelicopterAI::RayHitSomething() {
  if (isDragon) PlayState("Attack");
}

}  // namespace mc
