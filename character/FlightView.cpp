// FlightView: the flying car's chase camera, stepped with the physics.
#include "character/FlightView.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

void FlightView::OnEnable() {
  // A camera switched on behind a craft starts at its place instead of sweeping in from where it was left.
  GameObject* target = Target.Get();
  if (!target) return;
  const Transform& craft = target->GetTransform();
  positionTargetUp = -craft.Forward() + craft.Up() * CameraDistanceVector.y;
  GetTransform().SetPosition(craft.Position() + positionTargetUp * CameraDistanceVector.z);
  const Vec3 look = craft.Position() + craft.Forward() * CameraDistanceVector.x - GetTransform().Position();
  if (SqrLength(look) > 1e-6f) GetTransform().SetRotation(LookRotation(look));
}

void FlightView::OnPhysicsStep() {
  GameObject* target = Target.Get();
  if (!target) return;
  const float step = GetTime().DeltaTime();
  const Transform& craft = target->GetTransform();
  Transform& self = GetTransform();
  const Vec3 look = craft.Position() + craft.Forward() * CameraDistanceVector.x - self.Position();
  if (SqrLength(look) > 1e-6f) self.SetRotation(LookRotation(look));
  positionTargetUp =
      Lerp(positionTargetUp, -craft.Forward() + craft.Up() * CameraDistanceVector.y, step * TurnSpeed);
  const Vec3 goal = craft.Position() + positionTargetUp * CameraDistanceVector.z;
  if (ForceCameraMovement) {
    self.SetPosition(goal);
    return;
  }
  const float distance = Distance(self.Position(), goal);
  self.SetPosition(Lerp(self.Position(), goal, step * distance * FollowSpeed));
}

}  // namespace mc
