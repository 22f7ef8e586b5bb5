// WorldCore (internal): the Bullet world behind PhysicsWorld, with the placement of volumes into actors, the
// pose mirroring between transforms and bodies, and the phases of one step.
#pragma once

#include <array>
#include <cstdint>

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/SplitBroadphase.h"

namespace mc {
class Engine;
class GameObject;
class PhysicsWorld;
class Transform;
}  // namespace mc

namespace mc::physics_detail {

// Keeps a body's own volumes from touching each other, and pairs of layers set to ignore each other apart.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  // Bit b of layer_masks[a]: layer a meets layer b.
  std::array<std::uint32_t, 32> layer_masks = Filled();

 private:
  static std::array<std::uint32_t, 32> Filled() {
    std::array<std::uint32_t, 32> all;
    all.fill(0xFFFFFFFFu);
    return all;
  }
};

// Bullet's world, walking only the objects that can move. Bullet's own per-step passes (the bounds update,
// the kinematic velocities, the island bookkeeping) visit every collision object, and most of a city's are
// static volumes that never move: their cache lines were read (and some written) each step for nothing.
// This world keeps the others in a list in the world's own order and walks that instead, with the same
// calls in the same order. A static object (not a body) added asleep is left out until Track() names it
// (once it is made active); what the passes would write on it is written when it is left out.
class TrackedDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Bullet adds bodies through this one too.
  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void removeCollisionObject(btCollisionObject* object) override;
  // A static object left out that is now active.
  void Track(btCollisionObject& object);
  size_t TrackedCount() const { return tracked_.size(); }

  // The bounds update skips an object whose broadphase box was already set this step, from its present
  // pose, to the very box Bullet would give it (see WorldCore::RefreshBounds): such a repeat changes nothing
  // but the object's place in the broadphase's list of boxes updated in this step, which is never read for
  // an object updated every step. bounds_epoch counts the steps; an object's third user index holds the
  // epoch of that last setting (-1: none).
  int bounds_epoch = 0;
  static bool UpdatedEveryStep(const btCollisionObject& object);

 protected:
  void updateAabbs() override;
  void saveKinematicState(btScalar dt) override;
  void calculateSimulationIslands() override;

 private:
  void Untrack(btCollisionObject* object);
  void SortTracked();
  std::vector<btCollisionObject*> tracked_;  // in the world's order once sorted
  std::vector<btRigidBody*> bodies_;          // the bodies among them, in no particular order
  bool tracked_sorted_ = true;
};

struct WorldCore {
  WorldCore(Engine& engine, PhysicsWorld& owner);
  ~WorldCore();
  WorldCore(const WorldCore&) = delete;
  WorldCore& operator=(const WorldCore&) = delete;

  // Registration, from the components' enable and disable hooks.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void MarkDirty(Collider& collider);
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void MarkDirty(RigidBody& body);
  void LayerChanged(GameObject& object);  // the layers kept on its Bullet objects
  void LayerRulesChanged() { layer_rules_dirty = true; }  // which layers meet, sorted again at the next sync

  // Body properties pushed to Bullet when they change.
  void ApplyMassProps(RigidBody& body);
  void ApplyDamping(RigidBody& body);
  void ApplyGravity(RigidBody& body);
  void ApplyFactors(RigidBody& body);

  // Step phases.
  void Step(float dt);
  void SyncStructure();
  void PollPoses();
  void PollMembersApart(RigidBody& body, BodyState& state, Transform& transform);
  void PreStep(float dt);
  void PostStep();
  std::vector<RigidBody*> fallen;  // parked in this step, reported after it

  RigidBody* ResolveBody(const Collider& collider);
  void Place(Collider& collider);
  void Detach(Collider& collider);
  void RebuildBody(RigidBody& body);
  void Teleport(BodyState& body, const btTransform& pose);
  // The broadphase box of an object placed by hand (not by the solver), kept a little wider than the object.
  void RefreshBounds(btCollisionObject& object);
  // A trigger placed again in the same step at the same pose: the box Bullet would give it is the one its
  // last refresh found, which the broadphase then holds exactly (it was inside the box in the tree).
  // Returns false when that refresh cannot stand for this one.
  bool RepeatBounds(btCollisionObject& object);
  void FollowBody(BodyState& body);
  void SetStaticPose(Collider& collider);
  void Warn(Collider& collider, const std::string& text);

  Engine& engine;
  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  PairFilter filter;  // before the broadphase, which reads its layer rules
  SplitBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  TrackedDynamicsWorld world;
  ContactTracker contacts;

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float floor_height = -1000.0f;
  float step_dt = 0.02f;
  std::int64_t step = 0;
  std::vector<RigidBody*> bodies;    // registered bodies
  // Beside them, in the same order: what the per-step passes read first of each (so a body that did not
  // move costs a read of its transform and its state, not of the component too), and which are kinematic.
  std::vector<BodyState*> body_states;
  std::vector<Transform*> body_transforms;
  std::vector<std::uint8_t> body_kinematic;
  std::vector<Collider*> colliders;  // registered volumes
  std::vector<Collider*> statics;    // volumes placed as static actors
  // What the pose poll reads of each static volume, beside it in the same order: the poll visits every one
  // each step and most never move, so it reads one transform of each and nothing else.
  struct StaticPoll {
    Transform* transform;
    bool fresh;  // placed since the last pose poll (its transform is new, not moved)
  };
  std::vector<StaticPoll> static_poll;
  std::vector<Collider*> dirty_colliders;
  std::vector<RigidBody*> dirty_bodies;
  bool layer_rules_dirty = false;
  std::vector<Transform*> to_clear;  // change flags cleared once every reader of a transform has seen it
  // Static meshes beneath bodies: while there are any, a body's transforms may be read again by the statics
  // after the body, so the pose poll clears change flags only at its end.
  int statics_under_bodies = 0;
};

}  // namespace mc::physics_detail
