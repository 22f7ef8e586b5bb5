// The animation pass over the registered animators.
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace mc {

AnimationSystem& AnimationSystem::Install(Engine& engine) {
  if (auto* existing = engine.GetSystem<AnimationSystem>()) return *existing;
  AnimationSystem& system = engine.AddSystem<AnimationSystem>();
  system.engine_ = &engine;
  return system;
}

AnimationSystem::~AnimationSystem() {
  for (Animator* a : animators_)
    if (a) a->system_ = nullptr;
  for (Animator* a : culling_)
    if (a) a->system_ = nullptr;
}

void AnimationSystem::Register(Animator& animator) {
  animators_.push_back(&animator);
  animator.system_ = this;
}

void AnimationSystem::RegisterCulling(Animator& animator) {
  culling_.push_back(&animator);
  animator.system_ = this;
}

void AnimationSystem::Unregister(Animator& animator) {
  for (Animator*& a : animators_)
    if (a == &animator) {
      a = nullptr;
      has_dead_ = true;
    }
  for (Animator*& a : culling_)
    if (a == &animator) a = nullptr;
}

void AnimationSystem::AnimationPass(float dt) {
  // A destroyed animator stays listed (and skipped) until it is freed, so that it always finds its entries.
  if (has_dead_) {
    std::erase(animators_, nullptr);
    has_dead_ = false;
  }
  // Animators created during the pass wait for the next one.
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (a && !a->IsDestroyed()) a->Step(dt);
  }
}

void AnimationSystem::RenderPass() {
  if (culling_.empty() || !engine_) return;
  RenderSystem* render = engine_->GetSystem<RenderSystem>();
  // A render system that has drawn already (installed before this one) would show a skipped pose for a
  // frame: without it, or without cameras, every figure animates.
  const bool can_cull = render && !render->FrameOpen() && !render->Cameras().empty();
  views_.clear();
  if (can_cull)
    for (const Camera* camera : render->Cameras()) views_.push_back({camera->GetFrustum(), camera->CullingMask()});
  bool dead = false;
  for (Animator* a : culling_) {
    if (!a)
      dead = true;
    else if (!a->IsDestroyed() && a->culling_mode_ != AnimatorCullingMode::AlwaysAnimate)
      a->RefreshView(render, can_cull ? &views_ : nullptr);
  }
  if (dead) std::erase(culling_, nullptr);
}

}  // namespace mc
