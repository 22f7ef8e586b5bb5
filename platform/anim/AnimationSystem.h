// AnimationSystem: the engine system that steps every active, enabled animator in the animation pass.
#pragma once

#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Ref.h"

namespace mc {

class Animator;

class AnimationSystem : public EngineSystem {
 public:
  // The engine's animation system, added on first use. Call it at start-up, outside a frame: adding a
  // system while the engine walks its systems is not safe. Animators created outside a frame install it
  // themselves.
  static AnimationSystem& Install(Engine& engine);

  // Animators register on creation and run in that order; destroyed ones drop out by themselves.
  void Register(Animator& animator);
  size_t AnimatorCount() const { return animators_.size(); }

  void AnimationPass(float dt) override;

 private:
  std::vector<Ref<Animator>> animators_;
  bool has_dead_ = false;
};

}  // namespace mc
