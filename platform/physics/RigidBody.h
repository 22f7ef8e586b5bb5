// RigidBody: makes its object (and the volumes beneath it) a simulated body. The object's world pose is the
// body's pose: writing the transform teleports the body, and each step writes the body's pose back.
#pragma once

#include <memory>

#include "platform/math/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/runtime/Component.h"

namespace mc {

namespace physics_detail {
struct BodyState;
}

class RigidBody : public Component {
 public:
  static constexpr float kDefaultMaxLinearVelocity = 200.0f;  // m/s; guards against runaway forces
  static constexpr float kDefaultMaxAngularVelocity = 7.0f;   // rad/s

  RigidBody();
  ~RigidBody() override;

  float Mass() const { return mass_; }
  void SetMass(float kilograms);
  // Linear and angular drag per second (0 = none).
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angular_drag_; }
  void SetAngularDrag(float drag);

  // A kinematic body is moved only by its transform (or MovePosition); forces and contacts do not move it.
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return use_gravity_; }
  void SetUseGravity(bool use_gravity);
  BodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(BodyConstraints constraints);  // BodyConstraints::None releases all

  // Velocity in m/s, angular velocity in rad/s (world space).
  Vec3 Velocity() const;
  void SetVelocity(const Vec3& velocity);
  void SetHorizontalVelocity(const Vec3& velocity);  // x and z from the argument, y kept
  void SetVerticalVelocity(float y);                 // x and z kept
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(const Vec3& radians_per_second);
  float MaxLinearVelocity() const { return max_linear_velocity_; }
  void SetMaxLinearVelocity(float metres_per_second);
  float MaxAngularVelocity() const { return max_angular_velocity_; }
  void SetMaxAngularVelocity(float radians_per_second);

  // Forces and torques in world space. Kinematic bodies ignore them.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& local_force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& local_torque, ForceMode mode = ForceMode::Force);
  // A push away from centre (lowered by upwards_modifier, which lifts bodies), fading to nothing at radius
  // (0 = no limit), applied at the point of the body nearest the centre.
  void AddExplosionForce(float force, const Vec3& centre, float radius, float upwards_modifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Moves to the pose at the next step: a kinematic body sweeps there (and pushes what it meets), a dynamic
  // body is placed there.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

  // The physics layer's own record (its type is only visible to physics sources).
  physics_detail::BodyState& State() const { return *state_; }

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angular_drag_ = 0.05f;
  bool kinematic_ = false;
  bool use_gravity_ = true;
  BodyConstraints constraints_ = BodyConstraints::None;
  float max_linear_velocity_ = kDefaultMaxLinearVelocity;
  float max_angular_velocity_ = kDefaultMaxAngularVelocity;
  std::unique_ptr<physics_detail::BodyState> state_;
};

}  // namespace mc
