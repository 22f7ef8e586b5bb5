// UI meshes and glyphs into draw lists.
#include "platform/ui/UiPainter.h"

#include <cmath>
#include <cstdint>

#include "platform/ui/UiFonts.h"

namespace mc {

ImU32 PackColor(Vec4 color) {
  const Vec4 c = glm::clamp(color, Vec4(0.0f), Vec4(1.0f)) * 255.0f + Vec4(0.5f);
  return IM_COL32(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b), static_cast<int>(c.a));
}

void UiPainter::AddMesh(const UiMesh& mesh, const Affine2& to_screen, TextureId texture, const UiRect& uv,
                        Vec4 color) {
  if (mesh.Empty()) return;
  const ImU32 col = PackColor(color);
  if (texture) list_.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)));
  const int vtx_count = static_cast<int>(mesh.positions.size());
  list_.PrimReserve(static_cast<int>(mesh.indices.size()), vtx_count);
  // Read after the reserve: it may start a new vertex offset for lists past 64k vertices.
  const auto base = static_cast<ImDrawIdx>(list_._VtxCurrentIdx);
  const ImVec2 white = fonts_.WhitePixelUv();
  for (int i = 0; i < vtx_count; ++i) {
    const Vec2 p = to_screen.Apply(mesh.positions[static_cast<size_t>(i)]);
    const Vec2 t = mesh.rect_coords[static_cast<size_t>(i)];
    // Rect coordinates are y up, texture rows top down.
    const ImVec2 tex = texture ? ImVec2(uv.min.x + (uv.max.x - uv.min.x) * t.x, uv.min.y + (uv.max.y - uv.min.y) * (1.0f - t.y))
                               : white;
    list_.PrimWriteVtx(ImVec2(p.x, p.y), tex, col);
  }
  for (std::uint32_t index : mesh.indices) list_.PrimWriteIdx(static_cast<ImDrawIdx>(base + index));
  if (texture) list_.PopTextureID();
}

void UiPainter::AddText(const ImFont& font, float pixel_size, Vec2 pos, Vec4 color, std::string_view text,
                        const Affine2& frame_to_screen) {
  if (text.empty() || color.a <= 0.0f) return;
  const int first = list_.VtxBuffer.Size;
  // Glyphs go into the frame unclipped; the renderer's clip rect is the screen.
  const ImVec4 no_clip(-1e9f, -1e9f, 1e9f, 1e9f);
  font.RenderText(&list_, pixel_size, ImVec2(pos.x, pos.y), PackColor(color), no_clip, text.data(),
                  text.data() + text.size());
  for (int i = first; i < list_.VtxBuffer.Size; ++i) {
    ImDrawVert& v = list_.VtxBuffer[i];
    const Vec2 p = frame_to_screen.Apply(Vec2(v.pos.x, v.pos.y));
    v.pos = ImVec2(p.x, p.y);
  }
}

void UiPainter::AddScreenRect(const UiRect& rect, Vec4 color) {
  list_.AddRectFilled(ImVec2(rect.min.x, rect.min.y), ImVec2(rect.max.x, rect.max.y), PackColor(color));
}

}  // namespace mc
