// DeathDollPush: one push per showing, in the first physics step, when every part's body is in the world.
#include "content/enemies/DeathDollPush.h"

#include "platform/physics/RigidBody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"

namespace mc {

void DeathDollPush::OnPhysicsStep() {
  if (!pending_) return;
  pending_ = false;
  const Vec3 back = -GetTransform().Forward();
  for (RigidBody* part : Owner().GetComponentsInChildren<RigidBody>()) {
    const Vec3 spread = GetRandom().InsideUnitSphere() * 0.5f;
    part->SetVelocity(back * speed + Vec3(0.0f, lift, 0.0f) + spread);
    part->SetAngularVelocity(GetRandom().InsideUnitSphere() * 3.0f);
  }
}

}  // namespace mc
