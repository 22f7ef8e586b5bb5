// SoldierHitReaction: makes every blow on a soldier readable, whatever struck it (a limb, a strike volume,
// a bullet): a spark bursts on its chest on the side the player stands, and a soldier still standing
// flinches ("Hit" on its animator).
#pragma once

#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Animator;
class EnemyHealth;
struct Template;

class SoldierHitReaction : public Component {
 public:
  static constexpr float kSparkHeight = 1.3f;   // metres above the feet: the chest
  static constexpr float kSparkForward = 0.35f; // toward the player, out of the body
  static constexpr float kSparkLifetime = 1.0f;

  std::shared_ptr<const Template> spark;

  // A fresh reading is taken on the first frame shown.
  void OnEnable() override {
    seen_ = false;
    ResumeHook(kHookUpdate);
  }
  void OnUpdate() override;

 private:
  // Found once: a look-up by type tries every component of the soldier each frame.
  Ref<EnemyHealth> health_;
  Ref<Animator> animator_;
  bool seen_ = false;  // health read at least once since shown
  float last_health_ = 0.0f;
};

}  // namespace mc
