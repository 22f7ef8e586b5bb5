// CivilianHitDetection: the first knock stops the civilian; its animation resumes after a while.
#include "combat/HitDetectorCivilian.h"

#include "city/CivilianAI.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collision.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace mc {

// Turns a player's contact with one body part into a stagger of the whole civilian. Body parts
// wired to the same detector share its ColliderMutex, so one knock blocks later ones on any of
// them. The mutex is set before the components are disabled, and RestoreFromHit follows after the
// delay.
void CivilianHitDetection::OnCollisionEnter(const Collision& collision) {
  if (!collision.CompareTag("Player")) return;
  HitDetectorCivilian* detector = hitDetector.Get();
  if (!detector) {
    if (!warned_) GetLog().Warning("CivilianHitDetection on " + Owner().Name() + " has no hitDetector; ignored");
    warned_ = true;
    return;
  }
  if (detector->ColliderMutex) return;
  detector->ColliderMutex = true;
  GameObject& civilian = detector->Owner();
  if (Animator* animator = civilian.GetComponent<Animator>()) animator->SetEnabled(false);
  if (CivilianAI* ai = civilian.GetComponent<CivilianAI>()) ai->SetEnabled(false);
  if (NavMeshAgent* agent = civilian.GetComponent<NavMeshAgent>()) agent->SetEnabled(false);
  Invoke(&CivilianHitDetection::RestoreFromHit, kRestoreDelay);
}

// Handles are looked up afresh because the civilian may be gone by now. The AI and agent stay
// disabled, and ColliderMutex stays set.
void CivilianHitDetection::RestoreFromHit() {
  if (HitDetectorCivilian* detector = hitDetector.Get())
    if (Animator* animator = detector->Owner().GetComponent<Animator>()) animator->SetEnabled(true);
}

}  // namespace mc
