// CharacterCombatController: the held-button combo, the one-off attack triggers and the strike volume events.
#include "combat/CharacterCombatController.h"

#include "combat/KickDetector.h"
#include "core/GameManager.h"
#include "frontend/SFXPlayer.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// The volumes are switched by showing and hiding their objects; a missing one is a content error, skipped.
template <class C>
void ShowVolume(const Ref<C>& volume, bool shown) {
  if (C* c = volume.Get()) c->Owner().SetActive(shown);
}


// Without both the object and the location, the object stays where it is.
void MoveTo(const Ref<GameObject>& object, const Ref<Transform>& where) {
  GameObject* o = object.Get();
  Transform* t = where.Get();
  if (o && t) o->GetTransform().SetPosition(t->Position());
}

void ConsumeEnergy(int points) {
  if (GameManager* gm = GameManager::Instance.Get()) gm->ConsumeEnergy(points);
}

void PlayGroundSmashSound() {
  if (SFXPlayer* sfx = SFXPlayer::Instance.Get()) sfx->PlayGroundSmashSound();
}

}  // namespace

// The Animator is looked up once and kept; without one, SetTrigger does nothing, though the combo
// still moves on.
void CharacterCombatController::OnCreate() {
  if (Animator* animator = GetComponent<Animator>()) AnimationController = RefOf(*animator);
}

void CharacterCombatController::OnUpdate() {
  if (GetEngine().Input().GetButton("MeeleButton")) {
    // Counts down while the button is held. If HoldTime were 0.3 and MoveHoldTime 0.5, the first
    // attack would come about 0.3 s into the press and the next ones about 0.5 s apart.
    _HoldTime -= GetTime().DeltaTime();
    if (_HoldTime <= 0.0f) {
      MeeleAttack();
      // The wait starts afresh rather than carrying over the overshoot, so one long frame yields a
      // single attack.
      _HoldTime = MoveHoldTime;
    }
  } else {
    // Letting go restarts the first wait but keeps the combo step.
    _HoldTime = HoldTime;
  }
}

void CharacterCombatController::SetTrigger(const char* name) {
  if (Animator* animator = AnimationController.Get()) animator->SetTrigger(name);
}

void CharacterCombatController::MeeleAttack() {
  // MeeleModifier holds the step to play now, and each case stores the next: 0, 1, 2, 3 and back
  // to 0. A player who lets go after the second attack resumes with PunchB.
  switch (MeeleModifier) {
    case 0:
      SetTrigger("Punch");
      GetLog().Info("1");
      MeeleModifier = 1;
      break;
    case 1:
      SetTrigger("StrikeKick");
      GetLog().Info("2");
      MeeleModifier = 2;
      break;
    case 2:
      SetTrigger("PunchB");
      GetLog().Info("3");
      MeeleModifier = 3;
      break;
    case 3:
      SetTrigger("BigKick");
      GetLog().Info("4");
      MeeleModifier = 0;
      break;
    default:
      // A step outside 0 to 3 punches and leaves the value unchanged.
      SetTrigger("Punch");
      break;
  }
}

// Starts the animation only. The particles, the strike volume and the energy cost belong to
// ActivateGroundSmash and DeactivateGroundSmash.
void CharacterCombatController::GroundSmash() { SetTrigger("GroundSmash"); }
void CharacterCombatController::BlastAttack() { SetTrigger("BlastAttack"); }
void CharacterCombatController::BeamAttack() { SetTrigger("BeamAttack"); }
void CharacterCombatController::Kick() { SetTrigger("Kick"); }

void CharacterCombatController::FireBall() {
  SetTrigger("FireBall");
  if (SFXPlayer* sfx = SFXPlayer::Instance.Get()) sfx->PlayLightningAttackSound();
}

void CharacterCombatController::ActivateKickCollider() { ShowVolume(KickBoxCollider, true); }

void CharacterCombatController::DeactivateKickCollider() {
  ShowVolume(KickBoxCollider, false);
  // A kick is spent: the prompt goes until the next target comes near.
  if (KickDetector* detector = KickColliderDetector.Get()) detector->DeactivateKickButton();
}

// Nothing here times a strike volume out: once shown it stays until its matching Deactivate call,
// so the two must come in pairs.
void CharacterCombatController::ActivatePunchCollider() { ShowVolume(PunchCollider, true); }
void CharacterCombatController::DeactivatePunchCollider() { ShowVolume(PunchCollider, false); }
void CharacterCombatController::ActivateHighKickCollider() { ShowVolume(HighKickCollider, true); }
void CharacterCombatController::DeactivateHighKickCollider() { ShowVolume(HighKickCollider, false); }
void CharacterCombatController::ActivatePunchBCollider() { ShowVolume(PunchBCollider, true); }
void CharacterCombatController::DeactivatePunchBCollider() { ShowVolume(PunchBCollider, false); }
void CharacterCombatController::ActivateBigKickCollider() { ShowVolume(BigKickCollider, true); }
void CharacterCombatController::DeactivateBigKickCollider() { ShowVolume(BigKickCollider, false); }

void CharacterCombatController::ActivateGroundSmash() {
  // Placed before it is shown, so the effect does not appear at the spot of the last smash.
  MoveTo(GroundSmashParticles, GroundSmashLocation);
  SetActiveIfPresent(GroundSmashParticles, true);
  ShowVolume(SmashCollider, true);
  PlayGroundSmashSound();
}

void CharacterCombatController::DeactivateGroundSmash() {
  SetActiveIfPresent(GroundSmashParticles, false);
  ShowVolume(SmashCollider, false);
  // The energy is taken when the smash ends, not when it starts, and once for each call.
  ConsumeEnergy(kSmashEnergy);
}

void CharacterCombatController::ActivateJumpSmash() {
  MoveTo(JumpParticles, GroundSmashLocation);
  SetActiveIfPresent(JumpParticles, true);
  // The jump smash strikes with the same volume as the ground smash, so a change to SmashCollider
  // affects both.
  ShowVolume(SmashCollider, true);
  PlayGroundSmashSound();
  // The jump smash schedules its own end, while the ground smash waits for a separate
  // DeactivateGroundSmash call.
  Invoke(&CharacterCombatController::DeactivateJumpSmash, kJumpSmashTime);
}

void CharacterCombatController::DeactivateJumpSmash() {
  // The jump smash is free.
  SetActiveIfPresent(JumpParticles, false);
  ShowVolume(SmashCollider, false);
}

void CharacterCombatController::ActivateEnergyBall() {
  SetActiveIfPresent(EnergyBallParticles, true);
  ShowVolume(EnergyCollider, true);
}

void CharacterCombatController::DeactivateEnergyBall() {
  SetActiveIfPresent(EnergyBallParticles, false);
  ShowVolume(EnergyCollider, false);
  // Charged at the end like the ground smash, and at the same price, so changing kSmashEnergy
  // alters both.
  ConsumeEnergy(kSmashEnergy);
}

}  // namespace mc
