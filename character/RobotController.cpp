// RobotController: initialisation, the per-step fan-out to the abilities, death and heal.
#include "character/RobotController.h"

#include "character/CharacterAbility.h"
#include "combat/Health.h"
#include "combat/ObjectPooler.h"
#include "core/EventManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

template <class F>
void RobotController::ForEachAbility(F&& f) {
  // An ability destroyed with the scene reads as none and is skipped.
  for (const Ref<CharacterAbility>& ref : allAbilities)
    if (CharacterAbility* ability = ref.Get()) f(*ability);
}

Transform& RobotController::Body() const {
  Transform* t = mTransform.Get();
  return t ? *t : GetTransform();
}

void RobotController::OnStart() {
  // Each level's robot starts the shared rings afresh, forgetting the objects of the level before.
  if (ObjectPooler* pooler = ObjectPoolerHandler::objectPooler()) pooler->Init(GetEngine());
  // Content may wire the health after the component was enabled on a live object.
  if (!(subscribed_ == playerHealth.Get())) Subscribe(true);
  m_OrigGroundCheckDistance = groundCheckDistance;
  ForEachAbility([this](CharacterAbility& a) { a.InitAbility(*this); });
  isInit = true;
  onInit.Raise();
}

void RobotController::OnEnable() { Subscribe(true); }

void RobotController::OnDisable() {
  customAction = false;
  Subscribe(false);
}

void RobotController::Subscribe(bool on) {
  if (Health* old = subscribed_.Get()) {
    old->OnDead.Remove(this, &RobotController::OnDead);
    old->OnHealed.Remove(this, &RobotController::OnHeal);
  }
  subscribed_.Reset();
  if (!on) return;
  if (Health* health = playerHealth.Get()) {
    health->OnDead.Add(this, &RobotController::OnDead);
    health->OnHealed.Add(this, &RobotController::OnHeal);
    subscribed_ = playerHealth;
  }
}

void RobotController::Input(InputModel model) {
  actualInput = model;
  if (!isInit) return;
  ForEachAbility([](CharacterAbility& a) { a.FixedUpdateSteps(); });
  ForEachAbility([](CharacterAbility& a) { a.UpdateAnimator(); });
}

void RobotController::OnUpdate() {
  delta = GetTime().DeltaTime();
  if (!isInit) return;
  ForEachAbility([](CharacterAbility& a) { a.UpdateSteps(); });
}

void RobotController::OnRootMotion() {
  if (!isInit) return;
  ForEachAbility([](CharacterAbility& a) { a.OnAnimatorMoveStep(); });
}

void RobotController::OnIK(int /*layer*/) {
  if (!isInit) return;
  ForEachAbility([](CharacterAbility& a) { a.OnAnimationIKUpdateStep(); });
}

void RobotController::OnCollisionEnter(const Collision& collision) {
  if (!isInit) return;
  // Every contact, ground included, cancels vertical speed: a jump into a ceiling falls back at once.
  if (RigidBody* body = mRidibody.Get()) body->SetVerticalVelocity(0.0f);
  ForEachAbility([&collision](CharacterAbility& a) { a.OnCollisonEnterSteps(collision); });
}

void RobotController::OnDead(bool /*fire*/) {
  isDead = true;
  ForEachAbility([](CharacterAbility& a) { a.OnDead(); });
  if (Animator* animator = mAnimator.Get()) {
    animator->SetBool("isDead", true);
    animator->SetTrigger("death");
  }
  KVL::EventManager::DoFireEventPlayerDied();
}

void RobotController::OnHeal() {
  if (Animator* animator = mAnimator.Get()) animator->ResetTrigger("death");
  isDead = false;
  if (Animator* animator = mAnimator.Get()) animator->SetBool("isDead", false);
}

void RobotController::PlayParticle() {
  if (GameObject* p = particle.Get()) {
    p->SetActive(false);
    p->SetActive(true);
  }
}

void RobotController::SetBodyTarget(const Vec3& P_rotation) {
  Transform& t = Body();
  t.LookAt(P_rotation);
  const Vec3 euler = t.EulerAngles();
  t.SetEulerAngles({0.0f, euler.y, 0.0f});
}

}  // namespace mc
