// Joining and leaving the render system.
#include "platform/render/RenderComponent.h"

#include "platform/render/RenderSystem.h"
#include "platform/runtime/Engine.h"

namespace mc {

void RenderComponent::OnEnable() {
  if (system_) return;
  if (RenderSystem* system = GetEngine().GetSystem<RenderSystem>()) system->Attach(*this);
}

void RenderComponent::OnDisable() {
  if (system_) system_->Detach(*this);
}

}  // namespace mc
