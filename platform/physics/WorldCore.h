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
  void PreStep(float dt);
  void PostStep();
  std::vector<RigidBody*> fallen;  // parked in this step, reported after it

  RigidBody* ResolveBody(const Collider& collider);
  void Place(Collider& collider);
  void Detach(Collider& collider);
  void RebuildBody(RigidBody& body);
  void Teleport(RigidBody& body, const btTransform& pose);
  // The broadphase box of an object placed by hand (not by the solver), kept a little wider than the object.
  void RefreshBounds(btCollisionObject& object);
  void FollowBody(RigidBody& body);
  void SetStaticPose(Collider& collider);
  void Warn(Collider& collider, const std::string& text);

  Engine& engine;
  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher;
  PairFilter filter;  // before the broadphase, which reads its layer rules
  SplitBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world;
  ContactTracker contacts;

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float floor_height = -1000.0f;
  float step_dt = 0.02f;
  std::int64_t step = 0;
  std::vector<RigidBody*> bodies;    // registered bodies
  std::vector<Collider*> colliders;  // registered volumes
  std::vector<Collider*> statics;    // volumes placed as static actors
  std::vector<Collider*> dirty_colliders;
  std::vector<RigidBody*> dirty_bodies;
  bool layer_rules_dirty = false;
  std::vector<Transform*> to_clear;  // change flags cleared once every reader of a transform has seen it
};

}  // namespace mc::physics_detail
