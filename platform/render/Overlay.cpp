// Overlay commands and their layout into quads.
#include "platform/render/Overlay.h"

#include "platform/render/OverlayFont.h"

namespace mc {

// Records drawing requests as commands and later turns them into quads. The draw methods only
// append to commands_, so call order is drawing order. BuildQuads reads the list without changing
// it, and the commands stay until Clear.
void Overlay::DrawTexture(const Rect& rect, TextureId texture, const Vec4& tint) {
  DrawTextureRegion(rect, texture, {0.0f, 0.0f}, {1.0f, 1.0f}, tint);
}

void Overlay::DrawTextureRegion(const Rect& rect, TextureId texture, const Vec2& uv0, const Vec2& uv1,
                                const Vec4& tint) {
  Command c;
  c.kind = Kind::Texture;
  c.rect = rect;
  c.texture = texture;
  c.uv0 = uv0;
  c.uv1 = uv1;
  c.color = tint;
  commands_.push_back(std::move(c));
}

void Overlay::DrawRect(const Rect& rect, const Vec4& colour) {
  Command c;
  c.kind = Kind::Fill;
  c.rect = rect;
  c.color = colour;
  commands_.push_back(std::move(c));
}

void Overlay::DrawLabel(const Rect& rect, std::string text, const LabelStyle& style) {
  Command c;
  c.kind = Kind::Label;
  c.rect = rect;
  c.text = std::move(text);
  c.style = style;
  c.color = style.color;
  commands_.push_back(std::move(c));
}

std::vector<OverlayQuad> Overlay::BuildQuads(const OverlayFont* font) const {
  std::vector<OverlayQuad> out;
  for (const Command& c : commands_) {
    if (c.kind != Kind::Label) {
      OverlayQuad q;
      q.rect = c.rect;
      q.colour = c.color;
      // A fill leaves the quad's texture and UVs at their defaults.
      if (c.kind == Kind::Texture) {
        q.texture = c.texture;
        q.uv0 = c.uv0;
        q.uv1 = c.uv1;
      }
      out.push_back(q);
      continue;
    }
    if (!font || c.text.empty()) continue;
    const float size = c.style.font_size;
    float y = c.rect.y;
    if (c.style.middle) {
      int lines = 1;
      for (char ch : c.text) lines += ch == '\n';
      // Two lines of size 16 in a height of 100 start (100 - 32) / 2 = 34 pixels down. Text taller
      // than the rectangle gets a negative offset and spills equally above and below.
      y += (c.rect.height - size * static_cast<float>(lines)) * 0.5f;
    }
    // Each line is aligned on its own.
    std::size_t start = 0;
    // The test is <= so that a final newline still yields its empty last line, matching the count
    // above. For "a\nb" start goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
    while (start <= c.text.size()) {
      std::size_t end = c.text.find('\n', start);
      if (end == std::string::npos) end = c.text.size();
      std::string_view line(c.text.data() + start, end - start);
      float x = c.rect.x;
      if (c.style.align != TextAlign::Left) {
        // Negative when the line is wider than the rectangle: centred text then spills over both
        // sides, right-aligned text over the left.
        float slack = c.rect.width - font->TextWidth(line, size);
        x += c.style.align == TextAlign::Center ? slack * 0.5f : slack;
      }
      font->AppendText(out, {x, y}, line, size, c.color);
      y += size;
      start = end + 1;
    }
  }
  return out;
}

}  // namespace mc
