// Raw image drawing.
#include "platform/ui/RawImage.h"

#include "platform/ui/UiMesh.h"
#include "platform/ui/UiPainter.h"

namespace mc {

// Draws a single quad over the whole rect, textured through the uv rect and coloured by DrawColor,
// unless the colour's alpha leaves nothing to see.
void RawImage::Draw(UiPainter& painter, const UiRect& rect, const Affine2& to_screen, float group_alpha) {
  const Vec4 color = DrawColor(group_alpha);
  if (color.a <= 0.0f) return;
  UiMesh mesh;
  mesh.AddQuad(rect, {0.0f, 0.0f}, {1.0f, 1.0f});
  painter.AddMesh(mesh, to_screen, texture_, uv_rect_, color);
}

}  // namespace mc
