// CharacterNavigationController: turn, then move along the facing; slow for a few frames after a stop.
#include "city/CharacterNavigationController.h"

#include <cmath>

#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Each update turns the object toward Destination by a limited angle, then moves it along its new
// facing, so it curves toward the goal. Coming within StopDistance reports arrival through
// MarkReached, which wakes the waiting navigator. Brakes does not halt it but starts a countdown
// of slow frames, whose configured length is saved here for every later reset.
void CharacterNavigationController::OnCreate() {
  _StopToMaxSpeedAccelerationDelay = StopToMaxSpeedAccelaerationDelay;
}

void CharacterNavigationController::SetDestination(float x, float y, float z) {
  Destination = Vec3(x, y, z);
  ReachedDestination = false;
}

void CharacterNavigationController::MarkReached() {
  ReachedDestination = true;
  arrival_waiter_.Wake();
}

void CharacterNavigationController::Brakes() {
  Stopped = true;
  ResetAccelerationDelay();
}

void CharacterNavigationController::ResetAccelerationDelay() {
  StopToMaxSpeedAccelaerationDelay = _StopToMaxSpeedAccelerationDelay;
}

void CharacterNavigationController::KillPower() { EngineRunning = false; }

void CharacterNavigationController::RestartPower() {
  EngineRunning = true;
  HurdleAhead = false;
  Stopped = false;
  ResetAccelerationDelay();
}

float CharacterNavigationController::CurrentSpeed() const {
  // With the default speeds this is 0.5 + (1.5 - 0.5) * 0.125 = 0.625.
  if (Stopped) return StartingSpeed + (MovementSpeed - StartingSpeed) * 0.125f;
  return MovementSpeed;
}

void CharacterNavigationController::OnUpdate() {
  if (!EngineRunning || HurdleAhead) return;
  Transform& t = GetTransform();
  const Vec3 position = t.Position();
  if (Length(position - Destination) < 0.00001f) return;
  Vec3 flat = Destination - position;
  flat.y = 0.0f;
  // Only horizontal distance decides arrival, so a height difference cannot keep the mover going.
  if (Length(flat) < StopDistance) {
    MarkReached();
    return;
  }
  ReachedDestination = false;
  const float dt = GetTime().DeltaTime();
  const Quat facing = RotateTowards(t.Rotation(), LookRotation(Normalized(flat)), RotationSpeed * dt);
  // Read before the countdown can clear Stopped, so a delay of 30 gives 30 slow frames.
  const float speed = CurrentSpeed();
  if (Stopped) {
    --StopToMaxSpeedAccelaerationDelay;
    if (StopToMaxSpeedAccelaerationDelay <= 0) Stopped = false;
  }
  t.SetPositionAndRotation(position + (facing * axis::Forward) * (speed * dt), facing);
}

}  // namespace mc
