// Bullet-side records behind the physics components: actors (one Bullet collision object each), the
// per-volume and per-body state, and conversions. Included only by physics sources, never by game code.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/MeshCollider.h"

namespace mc {
class Collider;
class RigidBody;
class Transform;
}  // namespace mc

namespace mc::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vec3 ToVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline Quat ToQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// Broadphase groups. Pairs that can never report anything (static against static, kinematic against
// static solids) are filtered out before the narrow phase.
enum Group : int {
  kGroupDynamic = 1 << 0,
  kGroupKinematic = 1 << 1,
  kGroupStatic = 1 << 2,
  kGroupBodyTrigger = 1 << 3,
  kGroupStaticTrigger = 1 << 4,
};
inline constexpr int kMaskDynamic =
    kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupBodyTrigger | kGroupStaticTrigger;
inline constexpr int kMaskKinematic = kGroupDynamic | kGroupBodyTrigger | kGroupStaticTrigger;
inline constexpr int kMaskStatic = kGroupDynamic | kGroupBodyTrigger;
inline constexpr int kMaskBodyTrigger = kMaskDynamic;
inline constexpr int kMaskStaticTrigger = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;

// One Bullet shape and the data it points into.
struct ShapeBundle {
  std::shared_ptr<const TriangleMesh> mesh;
  std::unique_ptr<btTriangleIndexVertexArray> mesh_array;
  std::unique_ptr<btCollisionShape> shape;
};

enum class ActorKind : std::uint8_t { Body, Static, BodyTrigger };

// One Bullet collision object. A body's actor holds its solid volumes as compound children (or one volume
// directly); static and trigger actors hold one volume.
// What a step reads of an actor that moves (its bounds refresh, the broadphase's box update and the pair
// filter) comes first, in the first 64 bytes, the rest after it: a crowd's actors are visited every step.
// (Not over-aligned: aligned allocation of many small records measured slower in wall time, though it
// counted fewer misses in the cache simulation.)
struct Actor {
  // The box Bullet would give the object at its pose of the last bounds refresh (without the slack a
  // trigger's box in the tree may carry), and whether the broadphase still holds the slack box instead.
  btVector3 exact_lo{0, 0, 0};
  btVector3 exact_hi{0, 0, 0};
  // Read every step, so kept up here; it is destroyed first (see ~Actor), before the shapes it points into.
  std::unique_ptr<btCollisionObject> object;
  // Where its broadphase proxy lives (see SplitBroadphase): in the sensors' tree, or in the main tree with a
  // twin when sensors watch its layer.
  btDbvtProxy* twin = nullptr;
  RigidBody* body = nullptr;  // the owning body (Body and BodyTrigger)
  int exact_epoch = -1;       // the bounds epoch (step) that refresh ran in
  ActorKind kind = ActorKind::Static;
  bool sensor_proxy = false;
  bool counted_sensor = false;  // among the volumes that would be sensors
  bool holds_slack = false;

  std::vector<Collider*> colliders;  // compound child i is colliders[i]; null once the volume left
  std::vector<ShapeBundle> shapes;
  std::unique_ptr<btCompoundShape> compound;

  Actor() = default;
  Actor(const Actor&) = delete;
  Actor& operator=(const Actor&) = delete;
  ~Actor() { object.reset(); }

  Collider* ColliderAt(int index) const {
    if (colliders.size() == 1) return colliders[0];
    return index >= 0 && static_cast<size_t>(index) < colliders.size() ? colliders[static_cast<size_t>(index)]
                                                                       : nullptr;
  }
  btRigidBody* Rigid() const { return static_cast<btRigidBody*>(object.get()); }
};

inline Actor* ActorOf(const btCollisionObject* object) {
  return object ? static_cast<Actor*>(object->getUserPointer()) : nullptr;
}

struct WorldCore;

// What the pose poll and the bounds refresh read of a volume come first, in the first 64 bytes.
struct ColliderState {
  std::unique_ptr<Actor> own_actor;  // static volumes and body triggers
  Transform* transform = nullptr;    // the volume's own, set while registered
  RigidBody* body = nullptr;         // where it is placed: a body, or null when static
  // Where the volume sat in the hierarchy when placed; a static volume looks for a body again only when
  // this changes (it moves every frame on characters without bodies).
  const Transform* placed_parent = nullptr;
  const Transform* placed_root = nullptr;
  Vec3 built_scale{1.0f};
  bool registered = false;
  bool dirty = false;
  bool placed = false;
  bool warned = false;
  bool static_under_body = false;  // a static mesh beneath a body, sharing a transform with it
  WorldCore* world = nullptr;      // set while registered (read on registration only)
  size_t list_index = 0;           // in the world's static list or the body's trigger list
  size_t registry_index = 0;       // in the world's list of registered volumes
};

// A body's record. The first 64 bytes hold what every step reads of a body (the poll, the pre-step pass and
// the write-back); the rest is read when something happens to the body.
struct BodyState {
  // The actor's Bullet body, kept here too: every per-step pass asks for it, and the actor is a cache line of
  // its own that most of them need nothing else from.
  btRigidBody* live = nullptr;
  std::vector<Collider*> triggers;  // trigger volumes that follow the body
  Vec3 pre_step_velocity{0.0f};
  Vec3 built_scale{1.0f};
  bool parked = false;     // stopped below the world floor
  bool was_active = true;  // awake in the last step, so its pose is written once more after it sleeps
  bool has_offset = false;  // see offset
  bool kinematic = false;   // the component's, kept here while registered
  bool has_move_position = false;
  bool has_move_rotation = false;
  bool has_members_apart = false;  // members_apart is not empty
  // A body with one solid volume simulates that shape directly, its Bullet frame at the shape's pose:
  // simulated pose = object pose * offset.
  btTransform offset = btTransform::getIdentity();
  btTransform offset_inverse = btTransform::getIdentity();
  Vec3 pending_force{0.0f};
  Vec3 pending_torque{0.0f};
  Vec3 pending_angular_acceleration{0.0f};
  // The component's speed limits, kept here while registered (beside the forces the same passes read).
  float max_linear_velocity = 0.0f;
  float max_angular_velocity = 0.0f;
  bool registered = false;
  bool dirty = false;
  WorldCore* world = nullptr;
  std::unique_ptr<Actor> actor;
  std::vector<Collider*> members;        // solid volumes in the compound
  std::vector<Collider*> members_apart;  // those of them on other objects than the body's, in the same order
  size_t list_index = 0;
  Vec3 stored_velocity{0.0f};  // kept while the body is not in the world
  Vec3 stored_angular_velocity{0.0f};
  Vec3 move_position{0.0f};
  Quat move_rotation{1, 0, 0, 0};
  btRigidBody* Live() const { return live; }
  btTransform SimPose(const btTransform& object_pose) const { return has_offset ? object_pose * offset : object_pose; }
  btTransform ObjectPose(const btTransform& sim_pose) const {
    return has_offset ? sim_pose * offset_inverse : sim_pose;
  }
  void SetOffset(const btTransform& t) {
    offset = t;
    offset_inverse = t.inverse();
    has_offset = (t.getOrigin().length2() > 1e-12f) || std::fabs(t.getRotation().w()) < 1.0f - 1e-7f;
  }
};

}  // namespace mc::physics_detail
