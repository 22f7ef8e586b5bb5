// Canvas scaling and its registration with the UI system.
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/runtime/Engine.h"
#include "platform/ui/UiSystem.h"

namespace mc {

// Works out pixels per canvas unit from the screen size, and adds or removes the canvas in the UI
// system as it is enabled or disabled.
float Canvas::ScaleFactorFor(Vec2 screen) const {
  if (scale_mode_ == ScaleMode::ConstantPixelSize) return constant_scale_;
  // Keeps zero sizes out of the division and logarithms below.
  if (reference_resolution_.x <= 0.0f || reference_resolution_.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f)
    return 1.0f;
  const float log_w = std::log2(screen.x / reference_resolution_.x);
  const float log_h = std::log2(screen.y / reference_resolution_.y);
  // At match 0.5, a 2560x720 screen over 1280x720 gives logs 1 and 0, so 2^0.5, about 1.41.
  return std::exp2(log_w + (log_h - log_w) * match_);
}

void Canvas::OnEnable() {
  if (UiSystem* ui = GetEngine().GetSystem<UiSystem>()) ui->AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (UiSystem* ui = GetEngine().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace mc
