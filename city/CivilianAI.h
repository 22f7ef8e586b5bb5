// CivilianAI: a pedestrian moved by a navigation agent instead of the kinematic mover. It stands while the
// robot is inside its trigger, and a collision with the robot knocks it into a rag-doll (thrown along the
// bump) from which it gets up a while later, once the robot no longer touches it.
#pragma once

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class CivilianHealth;

class Animator;
class GameObject;
class NavMeshAgent;
class Transform;

class CivilianAI : public Component {
 public:
  static constexpr float kArrivedEpsilon = 0.00001f;

  Ref<NavMeshAgent> AIAgent;  // fetched on creation
  Vec3 Destination{0.0f};
  bool ReachedDestination = false;
  Ref<Animator> AnimationController;
  float StopDistance = 0.8f;
  float RotationSpeed = 0.0f;  // kept with the walker; the agent turns it
  bool HurdleAhead = false;
  bool AggressiveBehaviour = false;
  Ref<GameObject> CharacterModel;
  Ref<GameObject> RagDoll;
  bool StillCollision = false;
  bool Hit = false;
  float WakeUpTime = 3.0f;
  // Speed the rag-doll's parts leave with, along the bump (metres per second).
  float BumpSpeed = 4.0f;

  void OnCreate() override;
  void OnUpdate() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionStay(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;

  void SetDestination(float x, float y, float z);
  void SetDestination(const Vec3& point) { SetDestination(point.x, point.y, point.z); }
  // Knocked down by the robot at `from`: the body becomes a rag-doll thrown away from it.
  void ToggleHit();
  void ToggleHit(const Vec3& from);
  void GetUpFromHit();
  // Pose of each direct child of `source` onto the same-index child of `destination`; every child's body
  // leaves with `velocity`. Refused (with a log line) when the two hierarchies differ.
  bool CopyTransformData(Transform& source, Transform& destination, const Vec3& velocity);

  bool GetUpPending() const { return getup_pending_; }

  // A navigator waiting for the arrival pauses its update hook; the arrival (whoever reports it) puts it back.
  void WakeOnArrival(Component& waiter) { arrival_waiter_.Set(waiter); }
  void MarkReached();

 private:
  bool IsDead() const;
  UpdateWaiter arrival_waiter_;
  // Found once, read every frame: a look-up by type tries every component of the walker.
  mutable Ref<CivilianHealth> health_;
  void OrderAgent();

  bool getup_pending_ = false;  // one get-up per knock-down
  bool stopped_for_death_ = false;
  bool ordered_ = false;
  Vec3 ordered_to_{0.0f};
};

}  // namespace mc
