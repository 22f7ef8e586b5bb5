// RenderComponent: base of the components the renderer draws or reads (cameras, renderers, lights); they
// join the engine's RenderSystem while enabled on an active object.
#pragma once

#include "platform/runtime/Component.h"

namespace mc {

class RenderSystem;

class RenderComponent : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  // The render system this component is drawn by; null while disabled or in an engine without one.
  RenderSystem* System() const { return system_; }

 private:
  friend class RenderSystem;
  RenderSystem* system_ = nullptr;
  int slot_ = -1;  // index in the system's list of its kind
};

}  // namespace mc
