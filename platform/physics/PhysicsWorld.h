// PhysicsWorld: the engine's one physics world. Bodies and volumes join it when enabled and leave when
// disabled (so a scene's bodies leave as it unloads). Each fixed step pushes moved transforms to the
// simulation, simulates, writes body poses back and then delivers that step's contacts.
//
// Contacts, per step: exits first, then enters and stays. Both sides of a pair hear each callback. Trigger
// callbacks reach the body's object and, when it differs, the trigger volume's own object; collision
// callbacks reach the body's object (a static volume's own object). Hiding an object or disabling a volume
// ends its contacts with exits at the next step; a volume destroyed while touching ends silently. Pairs whose
// sides are both asleep or static keep touching without stay callbacks. Writing a kinematic body's transform
// places it (it pushes only by overlap); MovePosition sweeps it there and pushes with its speed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Registries.h"

namespace mc {

class Collider;
class RigidBody;
namespace physics_detail {
struct WorldCore;
}

class PhysicsWorld : public EngineSystem {
 public:
  // Volumes and bodies that are already enabled join at once.
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The world added to the engine, or null.
  static PhysicsWorld* Of(const Engine& engine) { return engine.GetSystem<PhysicsWorld>(); }

  Vec3 Gravity() const;
  void SetGravity(const Vec3& gravity);
  // A dynamic body that falls below this height is stopped (parked) and reported once, until its transform
  // is written again.
  float FloorHeight() const;
  void SetFloorHeight(float y);
  Event<RigidBody&> BodyFellBelowFloor;
  // Contacts (collisions and triggers) between two layers; queries keep using their own masks. Pairs that
  // already touch keep touching until they part.
  void IgnoreLayerCollision(int layer_a, int layer_b, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer_a, int layer_b) const;
  int SolverIterations() const;
  void SetSolverIterations(int iterations);

  // Queries see the poses of the last step and every volume enabled or disabled since. Each takes a layer
  // mask (layers of the volumes' own objects) and whether trigger volumes count.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float max_distance = kMaxQueryDistance,
               std::uint32_t mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  bool Raycast(const Vec3& origin, const Vec3& direction, float max_distance = kMaxQueryDistance,
               std::uint32_t mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // One hit per volume (its nearest), nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float max_distance = kMaxQueryDistance,
                                     std::uint32_t mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // Shape casts report the first volume met along the way; volumes the shape already overlaps at the
  // origin are not reported (use OverlapSphere for those).
  bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                  float max_distance = kMaxQueryDistance, std::uint32_t mask = kAllLayers,
                  QueryTriggers triggers = QueryTriggers::Collide);
  bool BoxCast(const Vec3& centre, const Vec3& half_extents, const Vec3& direction, RaycastHit& hit,
               const Quat& orientation = kIdentity, float max_distance = kMaxQueryDistance,
               std::uint32_t mask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
  // Every volume touching the sphere, once each.
  std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, std::uint32_t mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);

  // Pushes every moved transform now, so queries before the next step see them.
  void SyncTransforms();

  int BodyCount() const;
  int StaticVolumeCount() const;

  void PhysicsStep(float fixed_dt) override;
  void ObjectLayerChanged(GameObject& object) override;

  physics_detail::WorldCore& Core() { return *core_; }

 private:
  std::unique_ptr<physics_detail::WorldCore> core_;
};

}  // namespace mc
