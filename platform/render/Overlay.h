// Overlay: immediate-mode drawing on top of the frame: textures, filled rectangles and text labels at
// screen rectangles, for this frame only.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderView.h"

namespace mc {

class OverlayFont;

enum class TextAlign { Left, Center, Right };

struct LabelStyle {
  Vec4 color{1.0f};
  float font_size = 16.0f;  // line height in pixels
  TextAlign align = TextAlign::Left;
  bool middle = false;  // centred vertically in the rectangle instead of at its top
};

// Rectangles are pixels from the top left of the screen.
class Overlay {
 public:
  enum class Kind { Texture, Fill, Label };
  struct Command {
    Kind kind = Kind::Fill;
    Rect rect;
    TextureId texture = 0;
    Vec2 uv0{0.0f};
    Vec2 uv1{1.0f};
    Vec4 color{1.0f};
    std::string text;
    LabelStyle style;
  };

  void DrawTexture(const Rect& rect, TextureId texture, const Vec4& tint = Vec4(1.0f));
  // Part of a texture: uv0 is the top left, uv1 the bottom right.
  void DrawTextureRegion(const Rect& rect, TextureId texture, const Vec2& uv0, const Vec2& uv1,
                         const Vec4& tint = Vec4(1.0f));
  void DrawRect(const Rect& rect, const Vec4& colour);
  void DrawLabel(const Rect& rect, std::string text, const LabelStyle& style = {});

  const std::vector<Command>& Commands() const { return commands_; }
  void Clear() { commands_.clear(); }

  // The commands as quads in drawing order; labels are laid out with the font (none: labels are left out).
  std::vector<OverlayQuad> BuildQuads(const OverlayFont* font) const;

 private:
  std::vector<Command> commands_;
};

}  // namespace mc
