// UiPainter: writes UI meshes and glyphs into a Dear ImGui draw list, in screen pixels.
#pragma once

#include <string_view>

#include <imgui.h>

#include "platform/render/RenderDevice.h"
#include "platform/ui/Affine2.h"
#include "platform/ui/UiMesh.h"

namespace mc {

class UiFonts;

// Straight RGBA (0..1) to Dear ImGui's packed colour.
ImU32 PackColor(Vec4 color);

class UiPainter {
 public:
  // The list must be reset with the font atlas as its current texture.
  UiPainter(ImDrawList& list, const UiFonts& fonts) : list_(list), fonts_(fonts) {}

  // Texture 0 draws the colour alone. uv.min is the texture coordinate of the rect's top-left corner.
  void AddMesh(const UiMesh& mesh, const Affine2& to_screen, TextureId texture, const UiRect& uv, Vec4 color);
  // One line of glyphs laid out at pos in a y-down pixel frame, then carried to the screen by frame_to_screen.
  void AddText(const ImFont& font, float pixel_size, Vec2 pos, Vec4 color, std::string_view text,
               const Affine2& frame_to_screen);
  // An axis-aligned rect given in screen pixels.
  void AddScreenRect(const UiRect& rect, Vec4 color);

  ImDrawList& List() { return list_; }
  const UiFonts& Fonts() const { return fonts_; }

 private:
  ImDrawList& list_;
  const UiFonts& fonts_;
};

}  // namespace mc
