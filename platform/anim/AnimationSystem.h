// AnimationSystem: the engine system that steps every active, enabled animator in the animation pass.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/Frustum.h"
#include "platform/runtime/Engine.h"

namespace mc {

class Animator;

// What one enabled camera looks at, for the animators that skip posing figures off screen.
struct CameraCullView {
  Frustum frustum;
  std::uint32_t layers = 0;  // the camera's culling mask
};

class AnimationSystem : public EngineSystem {
 public:
  // The engine's animation system, added on first use. Call it at start-up, outside a frame: adding a
  // system while the engine walks its systems is not safe. Animators created outside a frame install it
  // themselves.
  static AnimationSystem& Install(Engine& engine);

  // Animators register on creation and run in that order; destroyed ones drop out by themselves.
  void Register(Animator& animator);
  size_t AnimatorCount() const { return animators_.size(); }
  // An animator whose culling mode is not AlwaysAnimate, checked before each frame is drawn (once).
  void RegisterCulling(Animator& animator);

  ~AnimationSystem() override;

  void AnimationPass(float dt) override;
  // After the late updates, before the render system draws (it is installed later): the animators that
  // skip posing off screen learn whether a camera shows them, and those that come into view are posed.
  void RenderPass() override;

 private:
  friend class Animator;
  // An animator's memory outlives its destruction until the engine frees it, and it leaves these lists
  // only then (~Animator): the pass tests each for destruction in the animator itself, not in a handle's
  // block of its own (a cache miss per figure).
  void Unregister(Animator& animator);

  Engine* engine_ = nullptr;
  std::vector<Animator*> animators_;  // null once freed
  std::vector<Animator*> culling_;    // the animators that ever had another culling mode
  std::vector<CameraCullView> views_;
  bool has_dead_ = false;
};

}  // namespace mc
