// Rotator: a turn of Speed x frame time about the local up axis, each frame.
#include "city/Rotator.h"

#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

void Rotator::OnUpdate() {
  if (Speed == 0.0f) return;
  Transform& t = GetTransform();
  t.SetLocalRotation(t.LocalRotation() * AngleAxis(Speed * GetTime().DeltaTime(), Vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace mc
