// VehicleController: a Bullet raycast vehicle on the object's RigidBody, with engine, brakes and steering.
#include "platform/packages/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>

#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldCore.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace vehicle_detail {

// The suspension rays see every solid volume except the car's own body and trigger volumes.
class ChassisRaycaster : public btVehicleRaycaster {
 public:
  // Both are borrowed, not owned. EnsureVehicle makes a new raycaster with each vehicle, so a
  // changed chassis gets a fresh pointer here.
  ChassisRaycaster(btDynamicsWorld& world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}

  // Bullet calls this for each suspension ray. Null means no ground; otherwise the result must
  // hold the world hit point, a unit normal and the hit's fraction along the ray, from which
  // Bullet works out the suspension length.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      Callback(const btVector3& a, const btVector3& b, const btCollisionObject* skip)
          : ClosestRayResultCallback(a, b), skip_(skip) {}
      // Replaces Bullet's default group and mask test, so collision filters play no part in what a
      // wheel can stand on.
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == skip_ || !object->hasContactResponse()) return false;
        return true;
      }
      const btCollisionObject* skip_;
    } callback(from, to, chassis_);
    world_.rayTest(from, to, callback);
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject* chassis_;
};

// The vehicle keeps a raw pointer to the raycaster, so it is declared after it and destroyed
// first. The chassis, offset and wheel count record what the vehicle was built from, for
// EnsureVehicle to compare.
struct VehicleState {
  btDiscreteDynamicsWorld* world = nullptr;
  btRigidBody* chassis = nullptr;
  std::unique_ptr<ChassisRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btTransform offset_inverse = btTransform::getIdentity();
  size_t wheel_count = 0;
};

}  // namespace vehicle_detail

using vehicle_detail::VehicleState;

VehicleController::VehicleController() : state_(std::make_unique<VehicleState>()) {}
VehicleController::~VehicleController() { DropVehicle(); }

// The world holds only a raw pointer to the action, so the vehicle leaves the world before it is
// destroyed, and the raycaster goes last. Without a vehicle this does nothing, so disable, destroy
// and the destructor may all call it.
void VehicleController::DropVehicle() {
  if (!state_ || !state_->vehicle) return;
  if (state_->world) state_->world->removeAction(state_->vehicle.get());
  state_->vehicle.reset();
  state_->raycaster.reset();
  state_->chassis = nullptr;
  state_->world = nullptr;
}

void VehicleController::OnDisable() { DropVehicle(); }
void VehicleController::OnDestroy() { DropVehicle(); }

// Returns true only with a vehicle that matches the present body, building one when needed.
// Suspension tuning and wheel positions are copied in at that moment; changing them alone does not
// cause a rebuild, while grip is written again every step.
bool VehicleController::EnsureVehicle() {
  RigidBody* body = GetComponent<RigidBody>();
  PhysicsWorld* physics = PhysicsWorld::Of(GetEngine());
  btRigidBody* chassis = body && body->IsActiveAndEnabled() ? body->State().Live() : nullptr;
  // A body without a broadphase handle is not in a world, so a vehicle on it could not be
  // simulated.
  if (!physics || !chassis || !chassis->getBroadphaseHandle()) {
    DropVehicle();
    return false;
  }
  const physics_detail::BodyState& body_state = body->State();
  // A new body, another number of wheels or a shifted chassis frame each make the built vehicle
  // stale.
  const bool same = state_->vehicle && state_->chassis == chassis && state_->wheel_count == wheels.size() &&
                    state_->offset_inverse == body_state.offset_inverse;
  if (same) return true;
  DropVehicle();

  btDiscreteDynamicsWorld& world = physics->Core().world;
  state_->world = &world;
  state_->chassis = chassis;
  state_->offset_inverse = body_state.offset_inverse;
  state_->wheel_count = wheels.size();
  state_->raycaster = std::make_unique<vehicle_detail::ChassisRaycaster>(world, chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  state_->vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, state_->raycaster.get());
  btRaycastVehicle& vehicle = *state_->vehicle;
  // Axis indices for right, up and forward: X, Y and Z.
  vehicle.setCoordinateSystem(0, 1, 2);
  // Wheel geometry is given in the object's frame; Bullet's chassis frame may sit at the volume's pose.
  const btTransform& to_chassis = state_->offset_inverse;
  // Directions take only the rotation of the offset, while the wheel's connection point below
  // takes the whole transform.
  const btVector3 down = to_chassis.getBasis() * btVector3(0, -1, 0);
  const btVector3 axle = to_chassis.getBasis() * btVector3(-1, 0, 0);
  for (const Wheel& w : wheels) {
    tuning.m_suspensionStiffness = suspensionStiffness;
    tuning.m_suspensionCompression = dampingCompression;
    tuning.m_suspensionDamping = dampingRelaxation;
    // Bullet wants this in centimetres: 0.4 m becomes 40.
    tuning.m_maxSuspensionTravelCm = maxSuspensionTravel * 100.0f;
    tuning.m_frictionSlip = frictionSlip;
    tuning.m_maxSuspensionForce = 1e6f;
    btWheelInfo& info = vehicle.addWheel(to_chassis * physics_detail::ToBt(w.connection), down, axle,
                                         suspensionRestLength, wheelRadius, tuning, w.front);
    info.m_rollInfluence = rollInfluence;
  }
  // Wheel forces do not wake a sleeping body, so a parked car would ignore the gas if it were
  // allowed to sleep.
  chassis->setActivationState(DISABLE_DEACTIVATION);
  world.addAction(&vehicle);
  return true;
}

// Negative when rolling backward and near zero when sliding sideways; the pedal logic relies on
// the sign. Without a body it is 0.
float VehicleController::ForwardSpeed() const {
  const RigidBody* body = GetComponent<RigidBody>();
  if (!body) return 0.0f;
  return Dot(body->Velocity(), GetTransform().Forward());
}

int VehicleController::WheelsOnGround() const {
  if (!state_->vehicle) return 0;
  int n = 0;
  for (int i = 0; i < state_->vehicle->getNumWheels(); ++i)
    if (state_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) ++n;
  return n;
}

// Position is kept. The new rotation comes from the forward direction flattened to the ground, so
// a car standing on its nose has no heading to use and keeps its rotation. Engine force and brakes
// are cleared on each wheel because Bullet would otherwise keep applying the last values.
void VehicleController::ResetCar() {
  Transform& t = GetTransform();
  const Vec3 flat(t.Forward().x, 0.0f, t.Forward().z);
  if (RigidBody* body = GetComponent<RigidBody>()) {
    body->SetVelocity(Vec3(0.0f));
    body->SetAngularVelocity(Vec3(0.0f));
  }
  if (SqrLength(flat) > 1e-6f) t.SetRotation(LookRotation(flat));
  steer_angle_ = 0.0f;
  if (state_->vehicle) {
    state_->vehicle->resetSuspension();
    for (int i = 0; i < state_->vehicle->getNumWheels(); ++i) {
      state_->vehicle->applyEngineForce(0.0f, i);
      state_->vehicle->setBrake(0.0f, i);
    }
  }
}

// Turns the inputs into one engine force and one brake force for the car, shares them among the
// wheels for the Bullet vehicle to apply, and finally adds drag to the body itself.
void VehicleController::OnPhysicsStep() {
  if (!EnsureVehicle()) return;
  // EnsureVehicle has just succeeded, so the body exists.
  RigidBody& body = *GetComponent<RigidBody>();
  btRaycastVehicle& vehicle = *state_->vehicle;
  const float dt = GetTime().DeltaTime();
  const int n = vehicle.getNumWheels();
  if (n == 0 || dt <= 0.0f) return;
  // Keeps the chassis awake, but leaves a body whose simulation was switched off alone, since
  // forcing the state would switch it on again.
  if (!body.IsKinematic() && state_->chassis->getActivationState() != DISABLE_SIMULATION)
    state_->chassis->forceActivationState(DISABLE_DEACTIVATION);

  const float gas = Clamp01(gasInput);
  const float brake = Clamp01(brakeInput);
  const bool handbrake = handbrakeInput > 0.5f;
  const float speed = ForwardSpeed();
  const float top = Boosting() ? boostTopSpeed : topSpeed;

  // Steering narrows with speed so the car stays stable on the straight and turns tight when slow.
  const float speed_share = Clamp01(std::fabs(speed) / std::max(topSpeed, 1.0f));
  // At 16 m/s with a topSpeed of 32, the limit is halfway between 30 and 9 degrees, 19.5. Above
  // topSpeed, as in a boost, it stays at 9.
  const float limit = Lerp(maxSteerAngle, highSpeedSteerAngle, speed_share);
  steer_angle_ = MoveTowards(steer_angle_, Clamp(steerInput, -1.0f, 1.0f) * limit, steerRate * dt);

  int driven = 0;
  for (const Wheel& w : wheels) driven += w.driven ? 1 : 0;
  // Avoids a division by zero when no wheel is driven.
  driven = std::max(driven, 1);

  float engine = 0.0f;
  float brake_force = 0.0f;
  // Gas takes precedence: the brake input is looked at only when gas is zero.
  if (gas > 0.0f) {
    if (speed < -0.5f) {
      brake_force = maxBrakeForce * gas;  // going backward: the gas brakes first
    } else {
      // Full force until close to the top speed, then none, so the car settles at it.
      const float headroom = Clamp01((top - speed) / 3.0f);
      // At 30.5 m/s with a top of 32 the headroom is 0.5, so full gas gives 3600 of 7200 N.
      engine = maxEngineForce * gas * headroom * (Boosting() ? boostForceFactor : 1.0f);
    }
  } else if (brake > 0.0f) {
    // The brake pedal doubles as reverse. Above 0.8 m/s it brakes; below that it drives backward
    // with at most half the engine force, fading over the last 2 m/s. At -8 m/s with a limit of 9,
    // full brake gives -1800 N.
    if (speed > 0.8f) {
      brake_force = maxBrakeForce * brake;
    } else if (speed > -reverseTopSpeed) {
      engine = -0.5f * maxEngineForce * brake * Clamp01((reverseTopSpeed + speed) / 2.0f);
    }
  }
  // The target is 900 at standstill without gas and 8400 at top speed with full gas; a 0.02 s step
  // closes 10% of the gap.
  engineRPM = Lerp(engineRPM, 900.0f + 6000.0f * Clamp01(std::fabs(speed) / std::max(top, 1.0f)) + 1500.0f * gas,
                   dt * 5.0f);

  for (int i = 0; i < n; ++i) {
    const Wheel& w = wheels[static_cast<size_t>(i)];
    btWheelInfo& info = vehicle.getWheelInfo(i);
    // Less grip at the rear lets the back of the car slide out under the handbrake.
    info.m_frictionSlip = (!w.front && handbrake) ? handbrakeFrictionSlip : frictionSlip;
    vehicle.setSteeringValue(w.front ? steer_angle_ * kDeg2Rad : 0.0f, i);
    // Bullet applies brakes only to wheels without engine force; both are per wheel, brakes as impulses.
    float wheel_brake = brake_force / static_cast<float>(n);
    // With the defaults and four wheels, full foot brake gives 2750 N per wheel, while the
    // handbrake raises each rear wheel to at least 5500 N.
    if (handbrake && !w.front) wheel_brake = std::max(wheel_brake, maxBrakeForce * 0.5f);
    // A braked wheel's engine share is dropped, not handed to the other driven wheels.
    const float wheel_engine = (w.driven && wheel_brake <= 0.0f) ? engine / static_cast<float>(driven) : 0.0f;
    vehicle.applyEngineForce(wheel_engine, i);
    // Force times step time gives the impulse: 2750 N over 0.02 s is 55 newton-seconds.
    vehicle.setBrake(wheel_brake * dt, i);
  }

  if (body.IsKinematic()) return;
  // Air drag and rolling resistance: the car coasts down when no pedal is pressed.
  const Vec3 v = body.Velocity();
  const Vec3 flat(v.x, 0.0f, v.z);
  const float flat_speed = Length(flat);
  if (flat_speed > 0.01f) {
    // The speed enters twice, through flat and flat_speed, so drag grows with its square: 180 N at
    // 20 m/s with the default airDrag.
    Vec3 drag = -flat * (airDrag * flat_speed);
    // The cap is the force that would take away half the speed in this step, so rolling resistance
    // cannot push a nearly stopped car backward.
    if (WheelsOnGround() > 0) drag -= Normalized(flat) * std::min(rollingResistance, flat_speed * body.Mass() / dt * 0.5f);
    body.AddForce(drag);
  }
}

void VehicleController::OnUpdate() {
  if (!state_->vehicle) return;
  btRaycastVehicle& vehicle = *state_->vehicle;
  // Both bounds are needed: the wheel list may have changed since the vehicle was built, and the
  // rebuild waits for the next physics step.
  for (int i = 0; i < vehicle.getNumWheels() && static_cast<size_t>(i) < wheels.size(); ++i) {
    Transform* visual = wheels[static_cast<size_t>(i)].visual.Get();
    if (!visual) continue;
    // Bullet's pose update also clears the wheel's contact flag; the flag belongs to the last step.
    const bool in_contact = vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact;
    // Passing true uses the chassis pose from its motion state when it has one, so the wheels are
    // drawn with the interpolated body.
    vehicle.updateWheelTransform(i, true);
    vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact = in_contact;
    const btTransform& pose = vehicle.getWheelInfo(i).m_worldTransform;
    visual->SetPositionAndRotation(physics_detail::ToVec3(pose.getOrigin()),
                                   physics_detail::ToQuat(pose.getRotation()));
  }
}

}  // namespace mc
