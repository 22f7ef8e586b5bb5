// RobotCameraController: the robot form's third-person orbit camera. Each physics step RotateCamera turns
// swipes and the stick into yaw and pitch, picks the framing for the robot's state and re-centres behind
// the robot when left alone; after the frame updates CameraMovement places the camera behind a hidden pivot,
// pulled in front of walls and lowered under ceilings.
#pragma once

#include <cstdint>
#include <memory>

#include "character/ClipPlanePoints.h"
#include "platform/math/Math.h"
#include "platform/render/Ray.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Camera;
class RobotController;
class Transform;
struct CameraValues;
struct RaycastHit;

class RobotCameraController : public Component {
 public:
  Ref<Transform> target;          // the robot's camera target
  Ref<Transform> currentTarget;   // what is actually followed
  Ref<RobotController> ropeHero;  // source of the state flags
  std::shared_ptr<CameraValues> cameraValues;

  float smoothCameraRotation = 12.0f;  // slerp factor of the pivot, reset every frame
  float normalSmoothRotation = 5.0f;   // while the player steers (clamped to 1: the pivot turns at once)
  float autoRotateSpeed = 0.02f;       // while re-centring: 2 % of the way per frame
  std::uint32_t cullingLayer = 1u << 0;
  bool lockCamera = false;  // re-centring is active

  // Current framing, overwritten every step from the asset.
  float rightOffset = 0.0f;
  float defaultDistance = 2.5f;
  float height = 1.4f;

  float xMouseSensitivity = 3.0f;  // degrees per unit of smoothed input
  float yMouseSensitivity = 3.0f;
  float yMinLimit = -40.0f;
  float yMaxLimit = 80.0f;
  float xMinLimit = -360.0f;
  float xMaxLimit = 360.0f;
  float resetTme = 1.0f;  // idle seconds before re-centring
  float resetter = 0.0f;  // idle timer, seconds
  float offSetPlayerPivot = 0.0f;
  float distance = 5.0f;
  float cullingDistance = 0.0f;  // shortest distance the wall rays found
  float mouseX = 0.0f;           // yaw, degrees
  float mouseY = 0.0f;           // pitch, degrees (positive looks down)
  float smoothX = 0.0f, smoothY = 0.0f;
  float smoothXVelocity = 0.0f, smoothYVelocity = 0.0f;
  float turnSmooth = 0.1f;  // input smoothing time, seconds
  float currentHeight = 1.4f;
  float cullingHeight = 0.2f;
  float checkHeightRadius = 0.4f;
  float cullingMinDist = 0.1f;
  float clipPlaneMargin = 0.0f;
  float forward = -1.0f;  // -1 places the camera behind the pivot
  Vec3 rotationOffset{0.0f};  // degrees, added to the final camera rotation

  Ref<Transform> targetLookAt;  // the hidden pivot
  Vec3 currentTargetPos{0.0f};
  Vec3 current_cPos{0.0f};
  Vec3 desired_cPos{0.0f};
  bool isInit = false;

  void OnStart() override;
  void OnLateUpdate() override;

  // Needs a target and a camera component on this object; without them the camera stays idle.
  void Init();
  // Follows newTarget for good: it becomes target and current target, and the camera starts over from
  // its rotation.
  void SetMainTarget(Transform& newTarget);
  // Follows newTarget for now, or target again when given none.
  void SetTarget(Transform* newTarget);
  void HaradResetCamera();
  // Swings the camera straight behind the current target's facing, this frame, with no easing.
  void SnapBehindTarget();
  Ray ScreenPointToRay(const Vec3& Point) const;
  static float ClampAngle(float angle, float min, float max);

  // Every physics step, from CharacterInput: swipe x/y, stick horizontal/vertical and the RightLeft axis.
  void RotateCamera(float x, float y, float horizontal, float vertical, float rightLeft);
  void CameraMovement();
  // Four rays from `from` toward to's corners (lower-left, lower-right, upper-left, upper-right), each
  // `distance` long. Every hit can lower cullingDistance, but hitInfo is the upper-right ray's record, so
  // the result is in effect whether that ray hit. The colour is for debug drawing.
  bool CullingRayCast(const Vec3& from, const ClipPlanePoints& to, RaycastHit& hitInfo, float distance,
                      std::uint32_t cullingLayer, const Vec4& color);

 private:
  void SetFraming(float z, float x, float y);

  Ref<Camera> camera_;
};

}  // namespace mc
