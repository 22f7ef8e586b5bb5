// FlightSystem: stick to attitude, attitude to velocity, for the flying car.
#include "character/FlightSystem.h"

#include "platform/input/InputRegistry.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Flies the craft in two stages: the frame update turns the stick into roll, pitch, yaw and speed
// values, and the physics step applies them to the wanted attitude mainRot, turns the transform
// toward it and drives the body's velocity along its forward axis. Both stages run only while
// isTransforming is set. With AutoPilot on, mainRot no longer steers, and the craft turns to its
// target if FollowTarget is set.
void FlightSystem::OnEnable() {
  if (Transform* robot = playerRobot.Get()) mainRot = robot->Rotation();
  isTransforming = true;
}

void FlightSystem::OnDisable() { isTransforming = false; }

void FlightSystem::OnStart() {
  mainRot = GetTransform().Rotation();
  if (RigidBody* body = GetComponent<RigidBody>()) body->SetMass(Mess);
}

void FlightSystem::SpeedUp() { MoveSpeed = Lerp(MoveSpeed, SpeedMax, 10.0f * GetTime().DeltaTime()); }

void FlightSystem::OnUpdate() {
  if (!isTransforming) return;
  const float dt = GetTime().DeltaTime();
  const InputRegistry& input = GetEngine().Input();
  const float horizontal = input.GetAxis("Horizontal");
  const float vertical = input.GetAxis("Vertical");
  rawY = GetTransform().LocalPosition().y;
  axis = Vec2(horizontal, -vertical);
  DirectVelocity = false;
  yaw += horizontal * dt * SpeedYaw;
  // A centred stick gives a factor of 0, so MoveSpeed is then left to the decay in the physics
  // step.
  if (vertical >= 0.0f) MoveSpeed = Lerp(MoveSpeed, SpeedMax, vertical * 10.0f * dt);
  // With the defaults, full right aims at 1 x 3 = 3, as the limit of 2 does not cut it.
  roll = Lerp(roll, Clamp(axis.x, -LimitAxisControl.x, LimitAxisControl.x) * SpeedRoll, dt);
  pitch = Lerp(pitch, Clamp(axis.y, -LimitAxisControl.y, LimitAxisControl.y) * SpeedPitch, dt);
  Speed = vertical == 0.0f ? 0.0f : settingSpeed;
}

void FlightSystem::OnPhysicsStep() {
  RigidBody* body = GetComponent<RigidBody>();
  if (!isTransforming || !body) return;
  const float step = GetTime().DeltaTime();
  Transform& t = GetTransform();
  if (!AutoPilot) {
    // Multiplying on the right turns about mainRot's own axes, and the turns add up step by step.
    mainRot = mainRot * Euler(pitch, yaw, -roll);
    if (SimpleControl) {
      Vec3 angles = EulerAngles(mainRot);
      if (FixedX) angles.x = 1.0f;
      if (FixedY) angles.y = 1.0f;
      if (FixedZ) angles.z = 1.0f;
      mainRot = Slerp(mainRot, Euler(angles), step * 2.0f);
    }
    t.SetRotation(Slerp(t.Rotation(), mainRot, step * RotationSpeed));
  } else if (FollowTarget) {
    positionTarget = Lerp(positionTarget, PositionTarget, step * DampingTarget);
    const Vec3 to_target = positionTarget - t.Position();
    if (SqrLength(to_target) > 1e-6f) {
      // Bank and pitch a little toward the target's side as the body turns to it.
      const Vec3 local = Rotate(Inverse(t.Rotation()), Normalized(to_target));
      // A target straight to the right has local.x = 1 and gets the full 30 degrees of bank; one
      // dead ahead gets none.
      const Quat look = LookRotation(to_target) * Euler(-local.y * 30.0f, 0.0f, -local.x * 30.0f);
      t.SetRotation(Slerp(t.Rotation(), look, step * RotationSpeed * 0.01f));
    }
  }
  const Vec3 target_velocity = t.Forward() * (Speed + MoveSpeed);
  if (!DirectVelocity)
    body->SetVelocity(Lerp(body->Velocity(), target_velocity, step * DampingVelocity));
  else
    body->SetVelocity(target_velocity);
  // Both values fade here: with the stick released Speed is 0, so MoveSpeed sinks toward 0 and the
  // craft slows down.
  yaw = Lerp(yaw, 0.0f, step);
  MoveSpeed = Lerp(MoveSpeed, Speed, step);
}

}  // namespace mc
