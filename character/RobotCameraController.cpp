// RobotCameraController: set-up, targets and the per-step steering, framing and re-centring.
#include "character/RobotCameraController.h"

#include <cmath>

#include "character/CameraValues.h"
#include "character/RobotController.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"

namespace mc {

namespace {

constexpr float kSwipeDeadZone = 0.01f;
constexpr float kStickSteerSensitivityScale = 4.0f;
constexpr float kFlightTurnScale = 15.0f;  // RightLeft axis to swipe units while flying

Ref<Transform> RefOfTransform(Transform& t) { return Ref<Transform>(&t, t.Owner().Life()); }

// Euler angles come back as 0..360; pitch must be signed or a robot leaning a hair forward (359.9)
// would clamp to the top limit.
float SignedAngle(float deg) { return DeltaAngle(0.0f, deg); }

}  // namespace

void RobotCameraController::OnStart() { Init(); }

void RobotCameraController::Init() {
  Transform* t = target.Get();
  if (!t) return;
  Camera* camera = GetComponent<Camera>();
  if (!camera) {
    GetLog().Warning("RobotCameraController on " + Owner().Name() + " has no camera; it stays idle");
    return;
  }
  camera_ = RefOf(*camera);
  currentTarget = target;
  currentTargetPos = t->Position() + Vec3(0.0f, offSetPlayerPivot, 0.0f);

  // A new pivot replaces the old one, so re-targeting does not leave pivots behind.
  if (Transform* old = targetLookAt.Get()) GetEngine().Destroy(old->Owner());
  GameObject& pivot = GetEngine().CreateObjectIn(Owner().GetScene(), "targetLookAt");
  pivot.GetTransform().SetPositionAndRotation(t->Position(), t->Rotation());
  targetLookAt = RefOfTransform(pivot.GetTransform());

  const Vec3 euler = t->EulerAngles();
  mouseY = SignedAngle(euler.x);
  mouseX = euler.y;
  distance = defaultDistance;
  currentHeight = height;
  isInit = true;
}

void RobotCameraController::SetMainTarget(Transform& newTarget) {
  target = RefOfTransform(newTarget);
  currentTarget = target;
  const Vec3 euler = newTarget.EulerAngles();
  mouseY = SignedAngle(euler.x);
  mouseX = euler.y;
  Init();
}

void RobotCameraController::SetTarget(Transform* newTarget) {
  currentTarget = newTarget ? RefOfTransform(*newTarget) : target;
}

void RobotCameraController::HaradResetCamera() {
  if (!isInit) return;
  Transform* t = currentTarget.Get();
  if (!t) return;
  const Vec3 euler = t->Root().LocalEulerAngles();
  mouseY = SignedAngle(euler.x);
  mouseX = euler.y;
}

void RobotCameraController::SnapBehindTarget() {
  if (!isInit) return;
  Transform* t = currentTarget.Get();
  if (!t) return;
  mouseX = t->Root().EulerAngles().y;
  smoothX = smoothY = smoothXVelocity = smoothYVelocity = 0.0f;
  resetter = 0.0f;
  lockCamera = false;
  if (Transform* pivot = targetLookAt.Get()) pivot->SetRotation(Euler(mouseY, mouseX, 0.0f));
}

Ray RobotCameraController::ScreenPointToRay(const Vec3& Point) const {
  if (const Camera* camera = camera_.Get()) return camera->ScreenPointToRay(Point);
  if (const Camera* camera = GetComponent<Camera>()) return camera->ScreenPointToRay(Point);
  return Ray{GetTransform().Position(), GetTransform().Forward()};
}

float RobotCameraController::ClampAngle(float angle, float min, float max) {
  // A non-finite angle has no direction; the middle of the range is a safe place to look.
  if (!std::isfinite(angle)) angle = 0.0f;
  // Into [-360, 360] in one step: a loop of 360-degree steps never ends on a float too large to change.
  // A whole number of turns lands on +-360, as stepping down one turn at a time does.
  if (angle > 360.0f) {
    angle = std::fmod(angle, 360.0f);
    if (angle == 0.0f) angle = 360.0f;
  } else if (angle < -360.0f) {
    angle = std::fmod(angle, 360.0f);
    if (angle == 0.0f) angle = -360.0f;
  }
  return Clamp(angle, min, max);
}

void RobotCameraController::SetFraming(float z, float x, float y) {
  defaultDistance = z;
  rightOffset = x;
  height = y;
}

void RobotCameraController::RotateCamera(float x, float y, float horizontal, float vertical, float rightLeft) {
  if (!isInit) return;
  // Always called from a physics step, so the step time is the fixed step.
  const float dt = GetTime().FixedDeltaTime();
  const RobotController* robot = ropeHero.Get();
  const CameraValues* values = cameraValues.get();

  // Framing: later rules win.
  if (values) SetFraming(values->normalZ, values->normalX, values->normalY);
  if (robot) {
    if (robot->isStrafing && !robot->isChangingCloth && values) SetFraming(values->aimZ, values->aimX, values->aimY);
    if (robot->isTornadoActive) {
      if (values) SetFraming(values->tornadoZ, values->tornadoX, values->tornadoY);
      x = 0.0f;
      y = 0.0f;
    }
    if (robot->isFlying) {
      if (values) SetFraming(values->flyingIdleZ, values->flyingIdleX, values->flyingIdleY);
      if (std::fabs(x) < kSwipeDeadZone) x = rightLeft * kFlightTurnScale;
      const bool moved = horizontal != 0.0f || vertical != 0.0f;
      if (values) {
        if (robot->isAiming) {
          if (moved)
            SetFraming(values->aimMoveZ, values->aimMoveX, values->aimMoveY);
          else
            SetFraming(values->aimIdleZ, values->aimIdleX, values->aimIdleY);
        } else if (moved) {
          SetFraming(values->flyingMoveZ, values->flyingMoveX, values->flyingMoveY);
        }
      }
    }
  }

  // Input from outside (a device, a script) is refused here when it is not a number.
  if (!std::isfinite(x)) x = 0.0f;
  if (!std::isfinite(y)) y = 0.0f;
  if (!std::isfinite(horizontal)) horizontal = 0.0f;
  if (!std::isfinite(vertical)) vertical = 0.0f;
  if (!std::isfinite(rightLeft)) rightLeft = 0.0f;

  // Steering and re-centring.
  float sensitivity = xMouseSensitivity;
  const bool grounded = robot && robot->isGrounded;
  const bool climbing = robot && robot->isClimbing;
  if (std::fabs(x) >= kSwipeDeadZone || std::fabs(y) >= kSwipeDeadZone) {
    resetter = 0.0f;
    lockCamera = false;
  } else {
    if (std::fabs(horizontal) > kSwipeDeadZone && grounded && !climbing) {
      x = horizontal;
      sensitivity *= kStickSteerSensitivityScale;
      resetter = 0.0f;
      lockCamera = false;
    }
    if (vertical == 0.0f || climbing || !grounded) {
      resetter = robot && robot->isAiming ? 0.0f : resetter + dt;
      if (resetter > resetTme) lockCamera = true;
    } else {
      resetter = 0.0f;
      lockCamera = false;
    }
  }

  if (turnSmooth > 0.0f) {
    smoothX = SmoothDamp(smoothX, x, smoothXVelocity, turnSmooth, dt);
    smoothY = SmoothDamp(smoothY, y, smoothYVelocity, turnSmooth, dt);
  } else {
    smoothX = x;
    smoothY = y;
  }
  // Smoothing of an enormous value can overflow; it must not stay stuck in the camera's state.
  if (!std::isfinite(smoothX)) smoothX = smoothXVelocity = 0.0f;
  if (!std::isfinite(smoothY)) smoothY = smoothYVelocity = 0.0f;
  mouseY -= smoothY * yMouseSensitivity;
  mouseX += smoothX * sensitivity;

  if (Transform* followed = currentTarget.Get(); lockCamera && followed) {
    // Swing behind the robot: copy its own heading; CameraMovement turns the pivot there slowly.
    const Vec3 euler = followed->Root().LocalEulerAngles();
    mouseY = SignedAngle(euler.x);
    mouseX = euler.y;
    smoothCameraRotation = autoRotateSpeed;
  } else {
    mouseY = ClampAngle(mouseY, yMinLimit, yMaxLimit);
    mouseX = ClampAngle(mouseX, xMinLimit, xMaxLimit);
  }

  const float adapt = values ? values->adaptSpeed : CameraValues{}.adaptSpeed;
  distance = Lerp(distance, defaultDistance, adapt * dt);
  cullingDistance = Lerp(cullingDistance, distance, dt);
}

}  // namespace mc
