// BullController: the horse's physics step and buttons.
#include "character/BullController.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputRegistry.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace mc {

// Input is refreshed before the motor runs, so a step never moves the horse on the previous step's
// stick. During a run the forward input is held at 1 while steering still follows the stick.
void BullController::OnPhysicsStep() {
  const InputRegistry& in = GetEngine().Input();
  input.x = in.GetAxis("Horizontal");
  input.y = isrunning ? 1.0f : in.GetAxis("Vertical");
  if (!IsAction) MotorStep();
  Animator* a = animator.Get();
  if (a) {
    // The animator sees only 0 or 1, never the stick's actual deflection: (0.05, 0.05) has length
    // 0.07 and counts as idle.
    if (Length(Vec3(input.x, input.y, 0.0f)) > 0.1f) {
      a->SetFloat("Speed", 1.0f);
    } else {
      a->SetFloat("Speed", 0.0f);
      a->SetSpeed(1.0f);
    }
  }
  // While IsAction holds, the motor is skipped, and the body is halted and the trigger set again
  // on every step.
  if (IsAction) {
    StopBody();
    if (a) a->SetTrigger("Action");
  }
}

// A run flag left set would force full forward input on the first step after re-enabling.
void BullController::OnDisable() { ResetBullInputs(); }

void BullController::StopBody() {
  // Vertical velocity is left alone, so a horse in the air keeps falling.
  if (RigidBody* body = _rigidbody.Get()) body->SetHorizontalVelocity(Vec3(0.0f));
}

void BullController::PlaySound(const AudioClipPtr& clip) {
  if (!clip) return;
  if (AudioSource* source = GetComponent<AudioSource>()) source->PlayOneShot(clip);
}

// IsAction stays untouched, so the motor may drive the body again on the next step.
void BullController::AttackBullBtn() {
  StopBody();
  if (Animator* a = animator.Get()) a->SetTrigger("Action");
}

void BullController::Jump() {
  if (Animator* a = animator.Get()) a->Play("Jump");
  PlaySound(JumpSound);
  if (GameObject* smash = Smashollider.Get()) smash->SetActive(true);
}

void BullController::JumpBothLegs() {
  PlaySound(AttackSound);
  if (Animator* a = animator.Get()) a->Play("JumpBothLegs");
  if (GameObject* smash = Smashollider.Get()) smash->SetActive(true);
}

// Speed compounds on every press; the end of a run sets it outright.
void BullController::runningboolt() {
  isrunning = true;
  speed *= kRunFactor;
  if (Animator* a = animator.Get()) a->Play("fastrun");
  if (GameObject* smash = Smashollider.Get()) smash->SetActive(true);
}

void BullController::runningboolF() {
  isrunning = false;
  speed = kRunEndSpeed;
  if (Animator* a = animator.Get()) a->Play("Movement");
}

void BullController::JumpBoolFalse() { JumpBool = false; }

void BullController::Die() {
  if (Animator* a = animator.Get()) a->SetTrigger("Death");
}

void BullController::ResetBullInputs() {
  input = Vec2(0.0f);
  isrunning = false;
}

}  // namespace mc
