// RigidBody: settings, velocities and forces, applied to the Bullet body while it is in the world.
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldCore.h"

namespace mc {

using physics_detail::ToBt;
using physics_detail::ToVec3;

// Keeps a body's settings in its own fields and passes them to the physics world only while the
// body is registered there. Velocity calls and forces need the Bullet body, which Live() returns
// or null; without one, velocities are stored and forces are dropped. Continuous forces add up in
// the shared state for the step, while impulses and velocity changes act on the Bullet body
// immediately.
RigidBody::RigidBody() : state_(std::make_unique<physics_detail::BodyState>()) {}

RigidBody::~RigidBody() {
  // Covers a body destroyed while still registered, so the world is not left with a pointer to it.
  if (state_->registered) state_->world->RemoveBody(*this);
}

void RigidBody::OnEnable() {
  // With no world yet nothing happens here; the PhysicsWorld constructor picks up enabled bodies
  // when it is created.
  if (PhysicsWorld* world = PhysicsWorld::Of(GetEngine())) world->Core().AddBody(*this);
}

void RigidBody::OnDisable() {
  if (state_->registered) state_->world->RemoveBody(*this);
}

// ---- settings ----------------------------------------------------------------------------------

void RigidBody::SetMass(float kilograms) {
  // A NaN or infinite mass becomes 1 kg, and zero or negative becomes 0.0001 kg, so the inverse
  // mass stays finite.
  mass_ = std::isfinite(kilograms) ? std::max(kilograms, 1e-4f) : 1.0f;
  if (state_->registered) state_->world->ApplyMassProps(*this);
}

void RigidBody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (state_->registered) state_->world->ApplyDamping(*this);
}

void RigidBody::SetAngularDrag(float drag) {
  angular_drag_ = std::max(drag, 0.0f);
  if (state_->registered) state_->world->ApplyDamping(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  // Forces gathered for the old mode are dropped, so they cannot act later if the body becomes
  // dynamic again.
  state_->pending_force = state_->pending_torque = state_->pending_angular_acceleration = Vec3(0.0f);
  // The broadphase group changes with it, so the body goes back into the world at the next sync.
  if (state_->registered) {
    state_->world->ApplyMassProps(*this);
    state_->world->MarkDirty(*this);
  }
}

void RigidBody::SetUseGravity(bool use_gravity) {
  if (use_gravity_ == use_gravity) return;
  use_gravity_ = use_gravity;
  if (state_->registered) {
    state_->world->ApplyGravity(*this);
    WakeUp();
  }
}

void RigidBody::SetConstraints(BodyConstraints constraints) {
  // Bits outside the known axes are stripped.
  constraints_ = constraints & BodyConstraints::FreezeAll;
  if (state_->registered) {
    state_->world->ApplyFactors(*this);
    WakeUp();
  }
}

void RigidBody::SetMaxLinearVelocity(float metres_per_second) {
  max_linear_velocity_ = std::max(metres_per_second, 0.0f);
  // The limit is also copied into the shared state, whether or not the body is registered.
  state_->max_linear_velocity = max_linear_velocity_;
}
void RigidBody::SetMaxAngularVelocity(float radians_per_second) {
  max_angular_velocity_ = std::max(radians_per_second, 0.0f);
  state_->max_angular_velocity = max_angular_velocity_;
}

// ---- velocity ----------------------------------------------------------------------------------

Vec3 RigidBody::Velocity() const {
  if (btRigidBody* rb = state_->Live()) return ToVec3(rb->getLinearVelocity());
  return state_->stored_velocity;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z)) return;
  btRigidBody* rb = state_->Live();
  if (!rb) {
    // With no Bullet body the value is kept, and Velocity() returns it until there is one.
    state_->stored_velocity = velocity;
    return;
  }
  if (kinematic_) return;
  // The linear factor scales each axis, so a factor of 0 on x turns (3, 0, 2) into (0, 0, 2).
  // Setting a velocity does not wake a Bullet body, hence the activate.
  rb->setLinearVelocity(ToBt(velocity) * rb->getLinearFactor());
  rb->activate(true);
}

void RigidBody::SetHorizontalVelocity(const Vec3& velocity) {
  // The current vertical speed is read back and kept, so steering does not cancel a fall or a
  // jump.
  Vec3 v = Velocity();
  SetVelocity(Vec3(velocity.x, v.y, velocity.z));
}

void RigidBody::SetVerticalVelocity(float y) {
  Vec3 v = Velocity();
  SetVelocity(Vec3(v.x, y, v.z));
}

Vec3 RigidBody::AngularVelocity() const {
  if (btRigidBody* rb = state_->Live()) return ToVec3(rb->getAngularVelocity());
  return state_->stored_angular_velocity;
}

void RigidBody::SetAngularVelocity(const Vec3& radians_per_second) {
  const Vec3& w = radians_per_second;
  if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) return;
  btRigidBody* rb = state_->Live();
  if (!rb) {
    state_->stored_angular_velocity = w;
    return;
  }
  if (kinematic_) return;
  // As with linear velocity, the factor removes turning about locked axes.
  rb->setAngularVelocity(ToBt(w) * rb->getAngularFactor());
  rb->activate(true);
}

// ---- forces ------------------------------------------------------------------------------------

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
  btRigidBody* rb = state_->Live();
  // Forces on a kinematic, parked or absent body are dropped, not saved for later.
  if (!rb || kinematic_ || state_->parked) return;
  if (!std::isfinite(force.x) || !std::isfinite(force.y) || !std::isfinite(force.z)) return;
  switch (mode) {
    case ForceMode::Force:
      state_->pending_force += force;
      break;
    case ForceMode::Acceleration:
      // Multiplying by mass lets accelerations share one sum with forces, as dividing by mass
      // later cancels it. An acceleration of 2 on a 5 kg body adds 10 N.
      state_->pending_force += force * mass_;
      break;
    case ForceMode::Impulse:
      // An impulse is divided by mass at once: 10 newton-seconds on 5 kg adds 2 m/s.
      rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force) * rb->getInvMass() * rb->getLinearFactor());
      break;
    case ForceMode::VelocityChange:
      rb->setLinearVelocity(rb->getLinearVelocity() + ToBt(force) * rb->getLinearFactor());
      break;
  }
  rb->activate(true);
}

void RigidBody::AddRelativeForce(const Vec3& local_force, ForceMode mode) {
  AddForce(GetTransform().Rotation() * local_force, mode);
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  btRigidBody* rb = state_->Live();
  if (!rb || kinematic_) return;
  // The arm runs from the centre of mass to the point of application, so a force through the
  // centre gives no torque. Parked bodies are turned away by the two calls below.
  const Vec3 arm = position - ToVec3(rb->getCenterOfMassPosition());
  AddForce(force, mode);
  AddTorque(Cross(arm, force), mode);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
  btRigidBody* rb = state_->Live();
  if (!rb || kinematic_ || state_->parked) return;
  if (!std::isfinite(torque.x) || !std::isfinite(torque.y) || !std::isfinite(torque.z)) return;
  switch (mode) {
    case ForceMode::Force:
      state_->pending_torque += torque;
      break;
    case ForceMode::Acceleration:
      // Kept apart from torque, because inertia is a tensor that depends on orientation and not a
      // single number like mass.
      state_->pending_angular_acceleration += torque;
      break;
    case ForceMode::Impulse:
      // The world-space inverse inertia turns the angular impulse into a change of spin, then the
      // angular factor removes locked axes.
      rb->setAngularVelocity(rb->getAngularVelocity() +
                             rb->getInvInertiaTensorWorld() * ToBt(torque) * rb->getAngularFactor());
      break;
    case ForceMode::VelocityChange:
      rb->setAngularVelocity(rb->getAngularVelocity() + ToBt(torque) * rb->getAngularFactor());
      break;
  }
  rb->activate(true);
}

void RigidBody::AddRelativeTorque(const Vec3& local_torque, ForceMode mode) {
  AddTorque(GetTransform().Rotation() * local_torque, mode);
}

void RigidBody::AddExplosionForce(float force, const Vec3& centre, float radius, float upwards_modifier,
                                  ForceMode mode) {
  btRigidBody* rb = state_->Live();
  if (!rb || kinematic_) return;
  // The point of the body nearest the centre, from its bounds.
  btVector3 lo, hi;
  rb->getAabb(lo, hi);
  // Clamping gives the point of the bounding box closest to the centre, or the centre itself when
  // it lies inside, where the distance is 0 and the push is full.
  const Vec3 nearest = glm::clamp(centre, ToVec3(lo), ToVec3(hi));
  const float distance = Distance(nearest, centre);
  if (radius > 0.0f && distance > radius) return;
  // The push fades linearly to zero at the radius: distance 2 with radius 8 leaves 0.75. A radius
  // of zero or less means no limit and no fading.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // Lowering the source tilts the push upwards. It affects only the direction, as the falloff uses
  // the true centre.
  const Vec3 source = centre - Vec3(0.0f, upwards_modifier, 0.0f);
  const Vec3 body_position = ToVec3(rb->getCenterOfMassPosition());
  // The direction is zero when the nearest point is the source itself, as with a centre inside the
  // bounds and no upwards modifier. The centre of mass is tried next, then straight up, so there
  // is a direction to push in.
  Vec3 direction = Normalized(nearest - source);
  if (direction == Vec3(0.0f)) direction = Normalized(body_position - source);
  if (direction == Vec3(0.0f)) direction = axis::Up;
  AddForceAtPosition(direction * (force * falloff), nearest, mode);
}

void RigidBody::MovePosition(const Vec3& position) {
  // Only records the target; the body does not move during this call. Another call before the
  // target is used replaces it.
  state_->has_move_position = true;
  state_->move_position = position;
}

void RigidBody::MoveRotation(const Quat& rotation) {
  state_->has_move_rotation = true;
  // Normalised here so that the stored target is a pure rotation.
  state_->move_rotation = glm::normalize(rotation);
}

// ---- sleep -------------------------------------------------------------------------------------

void RigidBody::Sleep() {
  btRigidBody* rb = state_->Live();
  if (!rb || kinematic_ || state_->parked) return;
  // Velocities are cleared first, so the body does not resume its old motion when it wakes.
  rb->setLinearVelocity(btVector3(0, 0, 0));
  rb->setAngularVelocity(btVector3(0, 0, 0));
  rb->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  btRigidBody* rb = state_->Live();
  // A parked body is not woken, so the setters that call this cannot restart one stopped below the
  // floor.
  if (!rb || kinematic_ || state_->parked) return;
  rb->activate(true);
}

bool RigidBody::IsSleeping() const {
  btRigidBody* rb = state_->Live();
  // A body with no Bullet body counts as not sleeping.
  return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace mc
