// Fonts for overlay labels: the UI's Dear ImGui font when the UI has built one, else a built-in stroke
// font, so labels always show.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/RenderView.h"

namespace mc {

class OverlayFont {
 public:
  virtual ~OverlayFont() = default;
  // size is the line height in pixels.
  virtual float TextWidth(std::string_view text, float size) const = 0;
  // Appends the quads of the text, the top of its first line at origin.y; '\n' starts a new line.
  virtual void AppendText(std::vector<OverlayQuad>& out, const Vec2& origin, std::string_view text, float size,
                          const Vec4& colour) const = 0;
};

// Blocky glyphs made of plain quads (stb_easy_font); ASCII only, other characters show as '?'.
class StrokeFont : public OverlayFont {
 public:
  float TextWidth(std::string_view text, float size) const override;
  void AppendText(std::vector<OverlayQuad>& out, const Vec2& origin, std::string_view text, float size,
                  const Vec4& colour) const override;
};

// Glyphs of the current Dear ImGui context's default font, drawn from its atlas texture (whose
// ImTextureID the UI set to a TextureId).
class ImGuiOverlayFont : public OverlayFont {
 public:
  // True when there is a context with a built atlas that has a texture.
  static bool Available();
  float TextWidth(std::string_view text, float size) const override;
  void AppendText(std::vector<OverlayQuad>& out, const Vec2& origin, std::string_view text, float size,
                  const Vec4& colour) const override;
};

// Next code point of UTF-8 text, advancing pos; malformed bytes read as U+FFFD.
unsigned int NextCodePoint(std::string_view text, std::size_t& pos);

}  // namespace mc
