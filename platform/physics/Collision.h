// Collision and ContactPoint: what a collision callback is told about the other side.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/runtime/GameObject.h"

namespace mc {

class Collider;
class RigidBody;

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};        // points away from the other volume, towards the receiver
  float separation = 0.0f;  // negative while the volumes overlap
  Collider* this_collider = nullptr;
  Collider* other_collider = nullptr;
};

// Handed to OnCollisionEnter/Stay/Exit; valid during the callback only. Exit carries no contacts.
struct Collision {
  Collider* collider = nullptr;       // the other volume
  RigidBody* rigidbody = nullptr;     // the other volume's body, or null for a static volume
  GameObject* game_object = nullptr;  // the other body's object, or the other volume's own object when static
  std::vector<ContactPoint> contacts;
  Vec3 relative_velocity{0.0f};  // other side's velocity minus this side's, before the step
  Vec3 impulse{0.0f};            // total impulse the solver applied to this side in the step

  std::string_view Tag() const { return game_object ? std::string_view(game_object->Tag()) : std::string_view(); }
  bool CompareTag(std::string_view tag) const { return game_object && game_object->CompareTag(tag); }
};

}  // namespace mc
