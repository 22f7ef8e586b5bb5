// MapDrag: axis-driven panning of a top-down map camera.
#include "platform/packages/MapDrag.h"

#include "platform/runtime/Engine.h"

namespace mc {

void MapDrag::OnUpdate() {
  Transform* t = target.Get();
  if (!t) return;
  const InputRegistry& input = GetEngine().Input();
  const float step = direction * speed * GetTime().UnscaledDeltaTime();
  // Screen right and up of a camera looking straight down, flattened onto the ground.
  Vec3 right = t->Right();
  Vec3 up = t->Up();
  right.y = 0.0f;
  up.y = 0.0f;
  if (SqrLength(right) > 1e-6f) right = Normalized(right);
  if (SqrLength(up) > 1e-6f) up = Normalized(up);
  Vec3 move = (right * input.GetAxis(horizontalAxis) + up * input.GetAxis(verticalAxis)) * step;
  // The map follows the pointer, so the camera moves the other way.
  if (!dragButton.empty() && input.GetButton(dragButton))
    move -= (right * input.GetAxis(dragXAxis) + up * input.GetAxis(dragYAxis)) * (direction * dragMetres);
  t->SetPosition(t->Position() + move);
}

}  // namespace mc
