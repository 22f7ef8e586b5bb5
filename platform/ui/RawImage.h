// RawImage: any texture (a camera's render texture, a video frame) shown in its rect through a uv rect.
#pragma once

#include "platform/render/RenderDevice.h"
#include "platform/ui/Graphic.h"

namespace mc {

class RawImage : public Graphic {
 public:
  TextureId Texture() const { return texture_; }
  void SetTexture(TextureId texture) { texture_ = texture; }
  // Same convention as a sprite's uv: min is drawn at the top-left. The device's render targets are
  // stored top row first, so the default shows them upright; {{0, 1}, {1, 0}} flips a texture vertically.
  const UiRect& UvRect() const { return uv_rect_; }
  void SetUvRect(const UiRect& uv) { uv_rect_ = uv; }

  void Draw(UiPainter& painter, const UiRect& rect, const Affine2& to_screen, float group_alpha) override;

 private:
  TextureId texture_ = 0;
  UiRect uv_rect_{{0.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace mc
