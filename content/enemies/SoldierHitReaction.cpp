// SoldierHitReaction: a fall in health since the last frame is a hit.
#include "content/enemies/SoldierHitReaction.h"

#include "city/EnemyHealth.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Template.h"

namespace mc {

void SoldierHitReaction::OnUpdate() {
  EnemyHealth* health = health_.Get();
  if (!health)
    if ((health = GetComponent<EnemyHealth>())) health_ = RefOf(*health);
  if (!health) return;
  const float now = health->Health;
  // The first reading, and a rise (the health set at start or on a reset), are no hits.
  const bool hit = seen_ && now < last_health_;
  seen_ = true;
  last_health_ = now;
  if (!hit) {
    // Until the health is written again every frame reads the same: the hook waits outside the pass.
    PauseHook(kHookUpdate);
    health->WakeOnHealthChange(*this);
    return;
  }

  Transform& body = GetTransform();
  Vec3 toward = body.Forward();
  if (GameManager* gm = GameManager::Instance.Get())
    if (GameObject* player = gm->ActivePlayer.Get()) {
      Vec3 d = player->GetTransform().Position() - body.Position();
      d.y = 0.0f;
      if (SqrLength(d) > 1e-4f) toward = Normalized(d);
    }
  if (const Template* effect = spark.get()) {
    const Vec3 at = body.Position() + Vec3(0.0f, kSparkHeight, 0.0f) + toward * kSparkForward;
    GetEngine().Destroy(GetEngine().Instantiate(*effect, at, kIdentity), kSparkLifetime);
  }
  if (!health->Dead)
    if (Animator* animator = animator_ ? animator_.Get() : GetComponent<Animator>()) {
      animator_ = RefOf(*animator);
      animator->SetTrigger("Hit");
    }
}

}  // namespace mc
