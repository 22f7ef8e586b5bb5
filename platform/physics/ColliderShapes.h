// Building Bullet shapes from volumes, and the world poses of volumes and bodies (internal to physics).
#pragma once

#include "platform/physics/PhysicsInternals.h"

namespace mc::physics_detail {

// The shape of a volume at the given world scale; no shape for an empty mesh.
ShapeBundle BuildShape(const Collider& collider, const Vec3& scale);
// World pose of a volume's shape: its object's position and rotation, moved by the scaled centre.
btTransform ShapePose(const Collider& collider);
// The same, given the volume's own transform (so the step need not reach it through the component).
btTransform ShapePose(const Collider& collider, const Transform& transform);
// World pose of a body: its object's position and rotation.
btTransform BodyPose(const RigidBody& body);
bool SameScale(const Vec3& a, const Vec3& b);

}  // namespace mc::physics_detail
