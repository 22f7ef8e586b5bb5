// PoliceCarAI: the chase, the arrival that lets the policemen out, and the withdrawal of an abandoned car.
#include "city/PoliceCarAI.h"

#include "city/EnemyAIPre.h"
#include "city/PoliceCarHealth.h"
#include "core/GameManager.h"
#include "frontend/SoundManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Template.h"
#include "platform/runtime/Transform.h"

namespace mc {

void PoliceCarAI::OnCreate() {
  if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) AI = RefOf(*agent);
}

// Dropping the plan forces a new path search when the car is enabled again, even if the player
// stands where the last plan was made.
void PoliceCarAI::OnDisable() { has_planned_ = false; }

void PoliceCarAI::OnUpdate() {
  GameManager* gm = GameManager::Instance.Get();
  GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
  if (!player) return;
  const Vec3 target = player->GetTransform().Position();
  // The agent is switched off on arrival, which ends the chase; the steps below still run for the
  // parked car.
  if (NavMeshAgent* agent = AI.Get(); agent && agent->Enabled()) Chase(*agent, target);
  if (!PoliceOut) return;
  // Repeated each frame while the policemen are out; PoliceCarHealth::ResetCar switches the sound
  // on again and clears PoliceOut.
  if (AudioSource* siren = GetComponent<AudioSource>()) siren->SetEnabled(false);
  PoliceCarHealth* health = GetComponent<PoliceCarHealth>();
  // Left far behind with its policemen out, the car goes back to its pool: a withdrawal, not a loss.
  if (health && !health->IsDead && Distance(GetTransform().Position(), target) > kAbandonDistance)
    health->DeadWithoutFight();
}

void PoliceCarAI::Chase(NavMeshAgent& agent, const Vec3& player) {
  // A path search per car per frame buys nothing while the player stands still.
  const bool lost = !agent.HasPath() && !agent.PathPending();
  // A player who has moved 0.3 since the last plan keeps the current path, and one who has moved
  // 0.6 gets a new one. A car with no path and none pending plans again regardless of distance.
  if (has_planned_ && !lost && Distance(player, planned_for_) < kReplanDistance) return;
  Vec3 point = player;
  // A player above the streets (a roof, the air) is chased along the street below it.
  if (NavMeshSystem* nav = GetEngine().GetSystem<NavMeshSystem>()) {
    // Tries the mesh near the player first, then the same x and z at the car's own height. If both
    // miss, the player's raw position is passed on.
    if (auto hit = nav->SamplePosition(player, EnemyAIPre::kChaseSnapDistance))
      point = hit->position;
    else if (auto below = nav->SamplePosition(Vec3(player.x, GetTransform().Position().y, player.z),
                                              EnemyAIPre::kChaseReachBelow))
      point = below->position;
  }
  if (agent.SetDestination(point)) {
    has_planned_ = true;
    // Stores the player's position and not the snapped point, because the distance test above
    // compares player positions.
    planned_for_ = player;
    navmesh_failures_ = 0;
  } else if (navmesh_failures_++ == 0) {
    GetLog().Error("NOT ON NAVMESH");
  }
}

void PoliceCarAI::OnTriggerStay(Collider& other) {
  // This hook repeats while the player stays in the trigger, so Once limits it to one arrival per
  // life; ResetCar clears it when the car returns to its pool.
  if (Once || !other.Owner().CompareTag("Player")) return;
  if (NavMeshAgent* agent = AI.Get()) agent->SetEnabled(false);
  Once = true;
  InitiatePoliceman();
  if (TransformerPolice) {
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("TransformToRobot");
    // The withdrawal deactivates the car, so it waits half a second after the transform animation
    // is triggered.
    Invoke(&PoliceCarAI::DeadWithoutFight, kTransformDelay);
  }
  if (GameManager* gm = GameManager::Instance.Get()) gm->ResetWantedLevelTimer();
}

// PoliceMan is dereferenced unchecked: callers must make sure it is set, as InitiatePoliceman
// does.
GameObject& PoliceCarAI::LetOut(const Transform& spot) {
  GameObject& man = GetEngine().Instantiate(*PoliceMan, spot.Position(), spot.Rotation());
  if (Animator* animator = man.GetComponent<Animator>()) animator->SetEnabled(true);
  return man;
}

void PoliceCarAI::InitiatePoliceman() {
  const Transform* spot = PoliceManSpot.Get();
  if (!PoliceMan || !spot) {
    GetLog().Warning("PoliceCarAI: " + Owner().Name() + " has no policeman or spot to let out");
  } else {
    GameObject& first = LetOut(*spot);
    // Kept so that AIEnable can find the men again after its delay.
    PoliceManObject = first.GetRef();
    // A transformer's robot gets its agent and AI switched on here; the men of an ordinary car
    // keep the state their template gives them.
    if (TransformerPolice) {
      if (NavMeshAgent* agent = first.GetComponent<NavMeshAgent>()) agent->SetEnabled(true);
      if (EnemyAIPre* ai = first.GetComponent<EnemyAIPre>()) ai->SetEnabled(true);
    }
    if (DualPolice)
      if (const Transform* spot_b = PoliceManSpotB.Get()) PoliceManObjectB = LetOut(*spot_b).GetRef();
  }
  // Set even when nobody could be let out, so such a car still falls silent and can still be
  // withdrawn when left behind.
  PoliceOut = true;
  if (SoundManager* sound = SoundManager::Instance.Get()) sound->PlayPoliceRadioChatter();
  if (!TransformerPolice)
    if (Animator* animator = GetComponent<Animator>()) animator->SetTrigger("DoorOpen");
  Invoke(&PoliceCarAI::AIEnable, kAIEnableDelay);
}

void PoliceCarAI::AIEnable() {
  // An empty reference is skipped, so a car with one policeman needs no separate case.
  for (const Ref<GameObject>* man : {&PoliceManObject, &PoliceManObjectB})
    if (GameObject* o = man->Get())
      if (Animator* animator = o->GetComponent<Animator>()) animator->SetApplyRootMotion(false);
}

void PoliceCarAI::DeadWithoutFight() {
  if (PoliceCarHealth* health = GetComponent<PoliceCarHealth>()) health->DeadWithoutFight();
}

}  // namespace mc
