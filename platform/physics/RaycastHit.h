// RaycastHit: what a ray or shape cast met.
#pragma once

#include "platform/math/Math.h"

namespace mc {

class Collider;
class GameObject;
class RigidBody;

// Pointers are valid while the volume lives; read them in the frame of the query.
struct RaycastHit {
  Vec3 point{0.0f};       // world position of the hit
  Vec3 normal{0.0f};      // surface normal at the hit, facing the query
  float distance = 0.0f;  // along the query direction from its origin
  Collider* collider = nullptr;
  RigidBody* rigidbody = nullptr;     // the body the volume belongs to, or null for a static volume
  GameObject* game_object = nullptr;  // the volume's own object
};

}  // namespace mc
