// The animation pass over the registered animators.
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"

namespace mc {

AnimationSystem& AnimationSystem::Install(Engine& engine) {
  if (auto* existing = engine.GetSystem<AnimationSystem>()) return *existing;
  return engine.AddSystem<AnimationSystem>();
}

void AnimationSystem::Register(Animator& animator) {
  animators_.push_back(animator.RefTo(&animator));
}

void AnimationSystem::AnimationPass(float dt) {
  if (has_dead_) {
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(), [](const Ref<Animator>& a) { return !a; }),
                     animators_.end());
    has_dead_ = false;
  }
  // Animators created during the pass wait for the next one.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    if (Animator* a = animators_[i].Get())
      a->Step(dt);
    else
      has_dead_ = true;
  }
}

}  // namespace mc
