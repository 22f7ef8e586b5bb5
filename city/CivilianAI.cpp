// CivilianAI: walk by agent, stand for the robot, rag-doll on a bump and get up again.
#include "city/CivilianAI.h"

#include <string>

#include "city/CivilianHealth.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

// The walker's own trigger spheres (its awareness of the robot), on itself or its children.
void CivilianAISpheres(GameObject& root, bool enabled) {
  for (SphereCollider* sphere : root.GetComponentsInChildren<SphereCollider>(true))
    if (sphere->IsTrigger()) sphere->SetEnabled(enabled);
}

}  // namespace

void CivilianAI::OnCreate() {
  if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) AIAgent = RefOf(*agent);
}

bool CivilianAI::IsDead() const {
  CivilianHealth* health = health_.Get();
  if (!health) {
    health = GetComponent<CivilianHealth>();
    if (health) health_ = RefOf(*health);
  }
  return health && health->IsDead;
}

void CivilianAI::SetDestination(float x, float y, float z) {
  Destination = Vec3(x, y, z);
  ReachedDestination = false;
}

void CivilianAI::MarkReached() {
  ReachedDestination = true;
  arrival_waiter_.Wake();
}

void CivilianAI::OrderAgent() {
  NavMeshAgent* agent = AIAgent.Get();
  if (!agent || !agent->Enabled()) return;
  // The agent keeps its path: it is asked again only for a new destination (or after it was switched off).
  if (ordered_ && agent->HasPath() && Length(ordered_to_ - Destination) < 0.01f) return;
  ordered_ = agent->SetDestination(Destination);
  ordered_to_ = Destination;
}

void CivilianAI::OnUpdate() {
  NavMeshAgent* agent = AIAgent.Get();
  // A dead walker's body stays where it fell; it walks again once it is brought back.
  if (IsDead()) {
    if (Hit) {
      // Killed while knocked down: the death's own rag-doll takes over.
      Hit = false;
      if (GameObject* doll = RagDoll.Get()) doll->SetActive(false);
    }
    if (agent && agent->Enabled()) {
      agent->SetEnabled(false);
      stopped_for_death_ = true;
    }
    return;
  }
  if (stopped_for_death_) {
    stopped_for_death_ = false;
    Hit = false;
    HurdleAhead = false;
    if (agent) agent->SetEnabled(true);
    ordered_ = false;
  }
  const Vec3 position = GetTransform().Position();
  if (Hit || HurdleAhead || Length(position - Destination) < kArrivedEpsilon) return;
  Vec3 flat = Destination - position;
  flat.y = 0.0f;
  if (Length(flat) >= StopDistance) {
    OrderAgent();
    ReachedDestination = false;
  } else {
    MarkReached();
  }
}

void CivilianAI::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag("Player")) return;
  HurdleAhead = true;
  if (Animator* animator = AnimationController.Get()) animator->SetTrigger("Idle");
  if (NavMeshAgent* agent = AIAgent.Get()) agent->SetEnabled(false);
}

void CivilianAI::OnTriggerExit(Collider& other) {
  if (!other.Owner().CompareTag("Player")) return;
  HurdleAhead = false;
  if (Animator* animator = AnimationController.Get()) animator->SetTrigger("Walk");
  // Lying in its rag-doll (or dead) it does not walk off; getting up starts the agent again.
  if (Hit || IsDead()) return;
  if (NavMeshAgent* agent = AIAgent.Get()) agent->SetEnabled(true);
  ordered_ = false;
}

void CivilianAI::OnCollisionEnter(const Collision& collision) {
  if (!collision.CompareTag("Player")) return;
  GetLog().Info("COLLISION DETECTED");
  ToggleHit(collision.game_object->GetTransform().Position());
}

void CivilianAI::OnCollisionStay(const Collision& collision) { StillCollision = collision.CompareTag("Player"); }

void CivilianAI::OnCollisionExit(const Collision& collision) {
  if (collision.CompareTag("Player")) StillCollision = false;
}

void CivilianAI::ToggleHit() {
  GameManager* gm = GameManager::Instance.Get();
  GameObject* player = gm ? gm->ActivePlayer.Get() : nullptr;
  ToggleHit(player ? player->GetTransform().Position() : GetTransform().Position() - GetTransform().Forward());
}

void CivilianAI::ToggleHit(const Vec3& from) {
  if (Hit || IsDead()) return;
  GameObject* model = CharacterModel.Get();
  GameObject* doll = RagDoll.Get();
  Vec3 away = GetTransform().Position() - from;
  away.y = 0.0f;
  away = SqrLength(away) > 1e-6f ? Normalized(away) : -GetTransform().Forward();
  if (model && doll) {
    // The rag-doll may live beside the walker rather than under it: it takes the model's place first.
    doll->GetTransform().SetPositionAndRotation(model->GetTransform().Position(), model->GetTransform().Rotation());
    CopyTransformData(model->GetTransform(), doll->GetTransform(), away * BumpSpeed + Vec3(0.0f, 1.0f, 0.0f));
  }
  CivilianAISpheres(Owner(), false);
  if (RigidBody* body = GetComponent<RigidBody>()) body->SetKinematic(false);
  if (NavMeshAgent* agent = AIAgent.Get()) agent->SetEnabled(false);
  if (model) model->SetActive(false);
  if (doll) doll->SetActive(true);
  Hit = true;
  // One get-up per knock-down: a second pending call would pull the walker back to where the rag-doll lay
  // after it had got up and walked on.
  if (!getup_pending_) {
    getup_pending_ = true;
    Invoke(&CivilianAI::GetUpFromHit, WakeUpTime);
  }
}

bool CivilianAI::CopyTransformData(Transform& source, Transform& destination, const Vec3& velocity) {
  const auto& from = source.Children();
  const auto& to = destination.Children();
  if (from.size() != to.size()) {
    GetLog().Warning("-RAGDOLL AND CHARACTER BONES NUMBER MISMATCH-");
    return false;
  }
  for (size_t i = 0; i < from.size(); ++i) {
    to[i]->SetLocalPosition(from[i]->LocalPosition());
    to[i]->SetLocalRotation(from[i]->LocalRotation());
    for (RigidBody* body : to[i]->Owner().GetComponentsInChildren<RigidBody>(true)) {
      body->SetVelocity(velocity);
      body->SetAngularVelocity(Vec3(0.0f));
    }
  }
  return true;
}

void CivilianAI::GetUpFromHit() {
  getup_pending_ = false;
  if (!Hit || IsDead()) return;
  if (StillCollision) {
    // Still touched by the robot: it stays down and tries again later.
    getup_pending_ = true;
    Invoke(&CivilianAI::GetUpFromHit, WakeUpTime);
    return;
  }
  GameObject* doll = RagDoll.Get();
  if (doll) {
    // Where the rag-doll's main body came to rest, standing up on its feet.
    const auto& parts = doll->GetTransform().Children();
    Vec3 at = parts.empty() ? doll->GetTransform().Position() : parts.front()->Position();
    at.y = GetTransform().Position().y;
    doll->SetActive(false);
    const Vec3 ahead = GetTransform().Forward();
    GetTransform().SetPositionAndRotation(at, LookRotation(Normalized(Vec3(ahead.x, 0.0f, ahead.z) + Vec3(0.0f, 0.0f, 1e-4f))));
  }
  CivilianAISpheres(Owner(), true);
  if (CapsuleCollider* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(true);
  if (RigidBody* body = GetComponent<RigidBody>()) {
    body->SetVelocity(Vec3(0.0f));
    body->SetKinematic(true);
  }
  if (NavMeshAgent* agent = AIAgent.Get()) {
    agent->SetEnabled(!HurdleAhead);
    agent->Warp(GetTransform().Position());
  }
  ordered_ = false;
  if (GameObject* model = CharacterModel.Get()) model->SetActive(true);
  if (Animator* animator = AnimationController.Get()) animator->SetEnabled(true);
  // A knock on a body part may have switched the walker's own AI off; up again, it walks on.
  SetEnabled(true);
  Hit = false;
}

}  // namespace mc
