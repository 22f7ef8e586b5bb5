// GuiComponent: a component that draws on the overlay once a frame, after the cameras (aim markers,
// distance labels).
#pragma once

#include "platform/render/Overlay.h"
#include "platform/render/RenderComponent.h"

namespace mc {

// Joins the render system's overlay list while enabled, so the frame walks only these, not every component.
class GuiComponent : public RenderComponent {
 public:
  // Called by the render system each frame while the component is enabled on an active object.
  virtual void OnGui(Overlay& overlay) = 0;
};

}  // namespace mc
