// CivilianHealth: damage intake, the two deaths and the return to life.
#include "city/CivilianHealth.h"

#include <cmath>

#include "city/CharacterNavigationController.h"
#include "city/HumanAI.h"
#include "city/LifeSpawner.h"
#include "city/WayPointNavigator.h"
#include "combat/CharacterHitDetector.h"
#include "combat/ShowAimTarget.h"
#include "core/GameManager.h"
#include "frontend/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// Hits of every kind lower one health pool, and reaching zero leads to Die, while a kick goes
// straight to DieFromExternalForce whatever health is left. Both deaths pass through BeginDeath,
// which lets only the first one proceed, and then StopBody, which switches the living components
// off. Reset undoes this on the same object, so a component disabled in StopBody needs its
// counterpart there.
template <class T>
void CivilianEnable(const GameObject& o, bool enabled) {
  if (T* c = o.GetComponent<T>()) c->SetEnabled(enabled);
}

void CivilianShow(const Ref<GameObject>& o, bool shown) {
  if (GameObject* g = o.Get()) g->SetActive(shown);
}

}  // namespace

void CivilianHealth::OnCreate() { _Health = Health; }

void CivilianHealth::OnHit() {
  Health -= kOnHitAmount;
  CheckDeath();
}

void CivilianHealth::DealDamage(int Damage) {
  Health -= Damage;
  CheckDeath();
}

void CivilianHealth::ApplyDamage(float amount, bool /*fire*/) {
  // The fraction is dropped, so 50.7 takes 50 points and 0.9 takes none.
  Health -= static_cast<int>(std::trunc(amount));
  CheckDeath();
}

void CivilianHealth::CheckDeath() {
  if (Health <= 0) Die();
}

// Returns true only for the call that turns a living pedestrian dead. Later hits still lower
// Health and reach Die again, but stop here, so sounds, loss reports and wanted points are not
// repeated.
bool CivilianHealth::BeginDeath() {
  if (IsDead) return false;
  IsDead = true;
  if (SoundManager* sound = SoundManager::Instance.Get()) {
    if (IsFemale)
      sound->PlayFemaleDieSound();
    else
      sound->PlayDieSound();
  }
  if (HumanAI* ai = Intelligence.Get(); ai && ai->OnVengence) ai->DeactivateAI();
  return true;
}

void CivilianHealth::StopBody() {
  GameObject& self = Owner();
  if (RigidBody* body = GetComponent<RigidBody>()) body->SetKinematic(true);
  CivilianEnable<CharacterNavigationController>(self, false);
  CivilianEnable<CharacterHitDetector>(self, false);
  CivilianEnable<Animator>(self, false);
  CivilianEnable<WayPointNavigator>(self, false);
  CivilianEnable<CapsuleCollider>(self, false);
  CivilianEnable<AimTarget>(self, false);  // the guns lock on to the living only
  if (GameManager* gm = GameManager::Instance.Get())
    if (GameObject* blood = gm->BloodSpatter.Get()) {
      blood->GetTransform().SetPosition(GetTransform().Position() + Vec3(0.0f, 1.0f, 0.0f));
      // Switching off first makes the activation a fresh one even if an earlier death left this
      // shared object active.
      blood->SetActive(false);
      blood->SetActive(true);
    }
}

void CivilianHealth::Die() {
  if (!BeginDeath()) return;
  // A tutorial pedestrian skips only the loss report; wanted points and the pickup call below
  // still apply.
  if (!isTutorialObject) ReportLifeLoss(Owner());
  StopBody();
  CivilianShow(CharacterRenderer, false);
  CivilianShow(DeathDoll, true);
  if (GameManager* gm = GameManager::Instance.Get()) {
    gm->IncreaseWantedLevel(LifeValue);
    gm->ActivateHealthPickUp(GetTransform());
  }
}

// The magnitude argument is ignored: the push is direction times kKickForce, so a longer direction
// vector pushes harder.
void CivilianHealth::DieFromExternalForce(const Vec3& direction, float /*ForceMagnitude*/) {
  if (!BeginDeath()) return;
  // A kick always counts as lost, tutorial pedestrian or not, and pays nothing.
  ReportLifeLoss(Owner());
  StopBody();
  CivilianShow(CharacterRenderer, false);
  CivilianShow(BodyDouble, true);
  if (GameObject* doll = BodyDouble.Get()) {
    const auto& children = doll->GetTransform().Children();
    // Only the body on the double's first child is pushed; a double without children is shown but
    // not thrown.
    if (!children.empty())
      if (RigidBody* body = children.front()->Owner().GetComponent<RigidBody>())
        body->AddForce(direction * kKickForce, ForceMode::Force);
  }
}

void CivilianHealth::Reset() {
  GameObject& self = Owner();
  // Restores the value saved at creation, so changes to Health since then are lost.
  Health = _Health;
  if (RigidBody* body = GetComponent<RigidBody>()) body->SetKinematic(true);  // moved by its mover, not pushed
  CivilianEnable<CharacterNavigationController>(self, true);
  HumanAI* ai = Intelligence.Get();
  if (ai && ai->OnVengence) {
    ai->OnVengence = false;
    ai->IsNowHostile = false;
  }
  CivilianEnable<CharacterHitDetector>(self, true);
  if (ai) {
    ai->Owner().SetActive(true);
    ai->SetEnabled(true);
  }
  if (Animator* animator = GetComponent<Animator>()) {
    // Triggers left pending from before the death are cleared first, so that they cannot compete
    // with the Walk set below.
    for (const char* trigger : {"Idle", "Walk", "Kicked", "AggressiveMode", "FallFront", "FallBack"})
      animator->ResetTrigger(trigger);
    animator->SetTrigger("Walk");
    animator->SetBool("Shooting", false);
    animator->SetEnabled(true);
  }
  CivilianEnable<WayPointNavigator>(self, true);
  CivilianShow(CharacterRenderer, true);
  CivilianEnable<CapsuleCollider>(self, true);
  CivilianEnable<AimTarget>(self, true);
  // Without this, BeginDeath would refuse the next death and the revived pedestrian could not be
  // killed.
  IsDead = false;
}

}  // namespace mc
