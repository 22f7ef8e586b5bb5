// CameraZoomPinch: zooms the map camera with a two-finger pinch by changing its orthographic size.
#pragma once

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Camera;

class CameraZoomPinch : public Component {
 public:
  float MouseZoomSpeed = 15.0f;   // kept for content; the pinch does not use it
  float TouchZoomSpeed = 0.1f;    // orthographic size per pixel of finger spread
  float ZoomMinBound = 0.1f;      // kept for content; the zoom is not clamped
  float ZoomMaxBound = 179.9f;
  Ref<Camera> mapCamera;          // orthographic

  // Acts only while exactly two touches are down.
  void OnUpdate() override;
  // Spreading (a negative difference) enlarges the size and shows more of the map.
  void Zoom(float deltaMagnitudeDiff, float speed);
};

}  // namespace mc
