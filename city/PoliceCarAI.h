// PoliceCarAI: a police car chases the active player body over the navigation mesh; on reaching it, it
// stops and lets out one or two policemen (or, as a transformer, turns into a robot policeman and withdraws).
// A car whose policemen are out and that the player leaves more than 100 units behind is withdrawn.
#pragma once

#include <memory>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class GameObject;
class NavMeshAgent;
class Transform;
struct Template;

class PoliceCarAI : public Component {
 public:
  static constexpr float kAbandonDistance = 100.0f;
  static constexpr float kAIEnableDelay = 2.0f;
  static constexpr float kTransformDelay = 0.5f;
  static constexpr float kReplanDistance = 0.5f;  // metres the player moves before the path is planned again

  std::shared_ptr<const Template> PoliceMan;
  Ref<NavMeshAgent> AI;  // fetched on creation
  Ref<Transform> PoliceManSpot, PoliceManSpotB;
  Ref<GameObject> PoliceManObject, PoliceManObjectB;
  bool Once = false;
  bool OnPursuit = false;
  bool DualPolice = false;
  bool PoliceOut = false;
  bool TransformerPolice = false;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnTriggerStay(Collider& other) override;

  void InitiatePoliceman();
  // Hands the policemen over to their own AI: their animation stops moving them.
  void AIEnable();
  void DeadWithoutFight();

 private:
  void Chase(NavMeshAgent& agent, const Vec3& player);
  GameObject& LetOut(const Transform& spot);

  bool has_planned_ = false;
  int navmesh_failures_ = 0;
  Vec3 planned_for_{0.0f};
};

}  // namespace mc
