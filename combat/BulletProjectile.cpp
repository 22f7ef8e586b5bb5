// BulletProjectile: the trail hand-over, the flight and the pass test.
#include "combat/BulletProjectile.h"

#include "combat/ObjectPooler.h"
#include "platform/render/TrailRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Transform.h"

namespace mc {

// Flies a tracer to a target point with a pooled trail attached. SetTargetPosition stores the
// target first, so the flight goes ahead even when no trail can be had. OnUpdate then steps
// towards the target and, once past it, lets the trail go and hides the tracer.
void BulletProjectile::SetTargetPosition(const Vec3& hitPoint) {
  targetPosition = hitPoint;
  ObjectPooler* pooler = ObjectPoolerHandler::objectPooler();
  GameObject* taken = pooler ? pooler->GetObject("bullet_Trail") : nullptr;
  if (!taken) return;
  trail = taken->GetRef();
  if (TrailRenderer* ribbon = taken->GetComponent<TrailRenderer>()) ribbon->Clear();
  Transform& t = taken->GetTransform();
  t.SetParent(&GetTransform(), false);
  t.SetLocalPosition(Vec3(0.0f));
  t.SetLocalRotation(kIdentity);
  taken->SetActive(true);
}

void BulletProjectile::OnUpdate() {
  Transform& t = GetTransform();
  const Vec3 before = targetPosition - t.Position();
  // A zero distance has no direction to normalize, so the step is zero and the test below ends the
  // flight.
  const Vec3 step = SqrLength(before) > 0.0f ? Normalized(before) * kSpeed * GetTime().DeltaTime() : Vec3(0.0f);
  t.SetPosition(t.Position() + step);
  // The flight goes on until a step ends farther away than it began. At 0.02 s a step is 4 m: from
  // 1 m away it lands 3 m beyond, and 9 > 1 ends it.
  if (SqrLength(targetPosition - t.Position()) <= SqrLength(before) && SqrLength(before) > 0.0f) return;
  // Passed the target: the trail stays behind for a moment and then goes back to its ring.
  if (GameObject* ribbon = trail.Get()) {
    // Detached before the tracer is hidden, since a child would vanish with its parent.
    ribbon->GetTransform().SetParent(nullptr, true);
    Ref<GameObject> keep = trail;
    GetEngine().GetScheduler().InvokeRealtime(
        [keep] {
          if (GameObject* o = keep.Get()) o->SetActive(false);
        },
        kTrailLinger, Life());
  }
  trail.Reset();
  Owner().SetActive(false);
}

}  // namespace mc
