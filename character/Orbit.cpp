// Orbit: the offset turn and the look.
#include "character/Orbit.h"

#include "platform/input/InputRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Transform.h"

namespace mc {

void Orbit::OnStart() {
  // The offset starts as the player's own position moved half a metre along z, so a player away from the
  // origin starts with a long offset; kept as the rig was tuned.
  if (Transform* p = player.Get()) offset = p->Position() + Vec3(0.0f, 0.0f, 0.5f);
}

void Orbit::OnLateUpdate() {
  Transform* p = player.Get();
  if (!p) return;
  offset = AngleAxis(GetEngine().Input().GetAxis("Mouse X") * turnSpeed, axis::Up) * offset;
  GetTransform().SetPosition(p->Position() + offset);
  GetTransform().LookAt(p->Position());
}

}  // namespace mc
