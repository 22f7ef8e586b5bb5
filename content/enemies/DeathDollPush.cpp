// DeathDollPush: one push per showing, in the first physics step, when every part's body is in the world.
#include "content/enemies/DeathDollPush.h"

#include "core/GameManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"

namespace mc {

void DeathDollPush::OnPhysicsStep() {
  if (!pending_) return;
  pending_ = false;
  Vec3 back = -GetTransform().Forward();
  if (GameManager* gm = GameManager::Instance.Get())
    if (GameObject* player = gm->ActivePlayer.Get()) {
      Vec3 away = GetTransform().Position() - player->GetTransform().Position();
      away.y = 0.0f;
      if (SqrLength(away) > 1e-4f) back = Normalized(away);
    }
  for (RigidBody* part : Owner().GetComponentsInChildren<RigidBody>()) {
    const Vec3 spread = GetRandom().InsideUnitSphere() * 0.5f;
    part->SetVelocity(back * speed + Vec3(0.0f, lift, 0.0f) + spread);
    part->SetAngularVelocity(GetRandom().InsideUnitSphere() * 3.0f);
  }
}

}  // namespace mc
