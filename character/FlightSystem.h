// FlightSystem: the flying car's flight controller. Steered by the "Horizontal" and "Vertical" axes, it
// always flies along its own forward, cruising while the stick is pushed and slowing to a hover when it is
// released. The transformations enable it while the flying car is the player's form.
#pragma once

#include "platform/math/Math.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class RigidBody;

class FlightSystem : public Component {
 public:
  Ref<Transform> playerRobot;  // its rotation is the starting attitude when enabled
  float Speed = 50.0f;
  float SpeedMax = 60.0f;
  float RotationSpeed = 50.0f;
  float SpeedPitch = 2.0f;
  float SpeedRoll = 3.0f;
  float SpeedYaw = 1.0f;
  float DampingTarget = 10.0f;
  bool AutoPilot = false;
  float MoveSpeed = 10.0f;
  float settingSpeed = 20.0f;
  bool SimpleControl = false;
  bool FollowTarget = false;
  Vec3 PositionTarget{0.0f};
  Vec3 positionTarget{0.0f};
  Quat mainRot = kIdentity;
  float roll = 0.0f;
  float pitch = 0.0f;
  float yaw = 0.0f;
  Vec2 LimitAxisControl{2.0f, 1.0f};
  bool FixedX = false;
  bool FixedY = false;
  bool FixedZ = false;
  float Mess = 30.0f;
  bool DirectVelocity = true;
  float DampingVelocity = 5.0f;
  float rawY = 0.0f;
  bool isTransforming = false;
  Vec2 axis{0.0f};

  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnPhysicsStep() override;

  // A boost: MoveSpeed toward SpeedMax at 10 x frame time.
  void SpeedUp();
};

}  // namespace mc
