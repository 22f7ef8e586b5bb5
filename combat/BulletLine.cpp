// BulletLine: the tracer's flight and its timeout.
#include "combat/BulletLine.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Moves a tracer along its direction and hides it when its time is up. Each enable refills the
// time, so a hidden tracer can be shown again.
void BulletLine::OnEnable() { remaingTime = kLifeTime; }

void BulletLine::OnUpdate() {
  const float dt = GetTime().DeltaTime();
  GetTransform().SetPosition(GetTransform().Position() + direction * kSpeed * dt);
  remaingTime -= dt;
  if (remaingTime <= 0.0f) Owner().SetActive(false);
}

}  // namespace mc
