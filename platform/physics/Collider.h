// Collider: the base of every collision volume. A volume belongs to the nearest active body among its object
// and its ancestors (joining that body's compound shape); a volume without one is static.
#pragma once

#include <memory>

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"

namespace mc {

class RigidBody;
namespace physics_detail {
struct ColliderState;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
 public:
  ~Collider() override;

  ColliderShape Shape() const { return shape_; }

  // A trigger reports enter, stay and exit but does not push anything.
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);

  // Offset of the volume in its object's local space (scaled with the object). Meshes ignore it.
  Vec3 Center() const { return center_; }
  void SetCenter(const Vec3& center);

  // The body this volume belongs to, or null for a static volume.
  RigidBody* AttachedRigidBody() const;

  void OnEnable() override;
  void OnDisable() override;

  // The physics layer's own record (its type is only visible to physics sources).
  physics_detail::ColliderState& State() const { return *state_; }

 protected:
  explicit Collider(ColliderShape shape);
  // Subclasses call this after a dimension changed, so the shape is rebuilt before the next step or query.
  void ShapeChanged();

 private:
  ColliderShape shape_;
  bool trigger_ = false;
  Vec3 center_{0.0f};
  std::unique_ptr<physics_detail::ColliderState> state_;
};

}  // namespace mc
