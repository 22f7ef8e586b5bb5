// GuiComponent: a component that draws on the overlay once a frame, after the cameras (aim markers,
// distance labels).
#pragma once

#include "platform/render/Overlay.h"
#include "platform/runtime/Component.h"

namespace mc {

class GuiComponent : public Component {
 public:
  // Called by the render system each frame while the component is enabled on an active object.
  virtual void OnGui(Overlay& overlay) = 0;
};

}  // namespace mc
