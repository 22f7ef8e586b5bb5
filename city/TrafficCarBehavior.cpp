// TrafficCarBehavior and TrafficRobot: the car that becomes a robot, and the robot's switch to its fight.
#include "city/TrafficCarBehavior.h"

#include "city/TrafficCarHealth.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/packages/BrawlerAI.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

void TrafficRobotTint(GameObject* o, const Vec4& colour) {
  if (!o) return;
  if (MeshRenderer* mesh = o->GetComponent<MeshRenderer>()) mesh->GetMaterial().SetColor(colour);
}

}  // namespace

void TrafficCarBehavior::OnStart() { Randomizer = GetRandom().Range(0, 3); }

// The robot is one shared object held by the GameManager. It is tinted and moved onto the car
// before it is activated, so it appears in the car's place and colour. Without a GameManager the
// car stays a car.
void TrafficCarBehavior::ConvertToRobot() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  gm->TrafficRobotActive = true;
  TrafficRobotTint(gm->TrafficRobotMesh.Get(), RobotMaterialColor);
  if (GameObject* robot = gm->TrafficRobot.Get()) {
    robot->GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    const auto& children = robot->GetTransform().Children();
    // The second child is tinted as well; a robot with fewer than two children skips this.
    if (children.size() > 1) TrafficRobotTint(&children[1]->Owner(), RobotMaterialColor);
    robot->SetActive(true);
  }
  if (Animator* animator = GetComponent<Animator>()) animator->SetEnabled(true);
  // The robot's first activation starts its own 0.95 s timer, so the car is gone about 0.05 s
  // before FightMode enables the robot's colliders in the same spot.
  Invoke(&TrafficCarBehavior::DeactivateCar, kDeactivateDelay);
}

void TrafficCarBehavior::DeactivateCar() {
  // Marked dead before it is switched off, so later damage can no longer set off the explosion.
  if (TrafficCarHealth* health = GetComponent<TrafficCarHealth>()) health->DeadWithoutExplosion();
  Owner().SetActive(false);
}

void TrafficRobot::OnEnable() {
  // Switching the robot off and on again does not schedule a second FightMode.
  if (activated_once_) return;
  activated_once_ = true;
  Invoke(&TrafficRobot::FightMode, kFightDelay);
}

void TrafficRobot::OnUpdate() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->Dead) return;
  // Tested every frame, so a FightMode that fires after the death is undone by a later update.
  if (BrawlerAI* ai = GetComponent<BrawlerAI>(); ai && ai->Enabled()) ai->SetEnabled(false);
}

void TrafficRobot::FightMode() {
  if (NavMeshAgent* agent = GetComponent<NavMeshAgent>()) agent->SetEnabled(true);
  if (CapsuleCollider* capsule = GetComponent<CapsuleCollider>()) capsule->SetEnabled(true);
  if (GameObject* range = EnemyRange.Get())
    if (SphereCollider* sphere = range->GetComponent<SphereCollider>()) sphere->SetEnabled(true);
  if (BrawlerAI* ai = GetComponent<BrawlerAI>()) ai->SetEnabled(true);
}

}  // namespace mc
