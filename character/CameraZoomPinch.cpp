// CameraZoomPinch: compares this frame's finger distance with the previous one.
#include "character/CameraZoomPinch.h"

#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"

namespace mc {

// Derives the pinch from this frame's two touches alone, turning the change in finger distance
// into a size change through Zoom; no finger state is kept between frames.
void CameraZoomPinch::OnUpdate() {
  const InputRegistry& input = GetEngine().Input();
  if (input.TouchCount() != 2) return;
  const Touch& touchZero = input.GetTouch(0);
  const Touch& touchOne = input.GetTouch(1);
  const Vec2 touchZeroPrevPos = touchZero.position - touchZero.delta;
  const Vec2 touchOnePrevPos = touchOne.position - touchOne.delta;
  const float prevTouchDeltaMag = glm::length(touchZeroPrevPos - touchOnePrevPos);
  const float touchDeltaMag = glm::length(touchZero.position - touchOne.position);
  Zoom(prevTouchDeltaMag - touchDeltaMag, TouchZoomSpeed);
}

// Fingers going from 100 to 120 pixels apart give a difference of -20; at speed 0.1 that adds 2 to
// the size.
void CameraZoomPinch::Zoom(float deltaMagnitudeDiff, float speed) {
  if (Camera* camera = mapCamera.Get())
    camera->SetOrthographicSize(camera->OrthographicSize() - deltaMagnitudeDiff * speed);
}

}  // namespace mc
