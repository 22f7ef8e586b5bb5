// Label glyphs from stb_easy_font strokes or the Dear ImGui font atlas.
#include "platform/render/OverlayFont.h"

#include <imgui.h>

#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

namespace mc {

namespace {

// Turns label text into quads, either from stb_easy_font strokes or from glyphs in the Dear ImGui
// atlas. Both fonts decode the text through NextCodePoint and scale from their own units to the
// requested line height. The ImGui font is looked up again through CurrentFont on each call, so no
// font pointer is held between calls.
constexpr float kStrokeLine = 12.0f;  // stb_easy_font's line height in its own units

// stb_easy_font indexes a table by character and knows only printable ASCII.
std::string PrintableAscii(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  // Works by code point, not by byte, so a character of several bytes becomes a single '?'.
  while (pos < text.size()) {
    unsigned int c = NextCodePoint(text, pos);
    out.push_back(c == '\n' || (c >= 32 && c < 127) ? static_cast<char>(c) : '?');
  }
  return out;
}

// The context is checked first because ImGui::GetIO needs one. The configured default font wins
// over the first font in the atlas; null means labels cannot use ImGui at present.
ImFont* CurrentFont() {
  if (!ImGui::GetCurrentContext()) return nullptr;
  ImGuiIO& io = ImGui::GetIO();
  if (!io.Fonts || !io.Fonts->IsBuilt() || !io.Fonts->TexID) return nullptr;
  if (io.FontDefault) return io.FontDefault;
  return io.Fonts->Fonts.Size > 0 ? io.Fonts->Fonts[0] : nullptr;
}

}  // namespace

// The lead byte tells how many continuation bytes follow, and each of those adds six bits. For C3
// A9, extra is 1, the lead gives 3, and 3 * 64 + 0x29 = 233, which is U+00E9. The caller must make
// sure pos is less than text.size(), since the first byte is read unchecked.
unsigned int NextCodePoint(std::string_view text, std::size_t& pos) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char c = byte(pos++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  // A stray continuation byte or a sequence cut off by the end of the text uses up just its first
  // byte, so decoding still moves forward.
  if (extra < 0 || pos + extra > text.size()) return 0xFFFD;
  unsigned int cp = c & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    unsigned char next = byte(pos);
    // The offending byte is not consumed and starts the next character: C3 41 reads as U+FFFD and
    // then 'A'.
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (next & 0x3F);
    ++pos;
  }
  return cp;
}

float StrokeFont::TextWidth(std::string_view text, float size) const {
  // The string also supplies the terminating zero that stb_easy_font looks for and a string_view
  // need not have.
  std::string ascii = PrintableAscii(text);
  return static_cast<float>(stb_easy_font_width(ascii.data())) * size / kStrokeLine;
}

void StrokeFont::AppendText(std::vector<OverlayQuad>& out, const Vec2& origin, std::string_view text, float size,
                            const Vec4& colour) const {
  std::string ascii = PrintableAscii(text);
  // Must match the 16-byte vertex stb_easy_font writes: three floats, then four colour bytes.
  struct Vertex {
    float x, y, z;
    unsigned char rgba[4];
  };
  // 80 vertices make 1280 bytes a character, well above the need; the extra 4 keep the buffer from
  // being empty for empty text.
  std::vector<Vertex> buffer(ascii.size() * 80 + 4);  // about 270 bytes a character, 16 bytes a vertex
  int quads = stb_easy_font_print(0.0f, 0.0f, ascii.data(), nullptr, buffer.data(),
                                  static_cast<int>(buffer.size() * sizeof(Vertex)));
  const float scale = size / kStrokeLine;
  for (int q = 0; q < quads; ++q) {
    const Vertex* v = &buffer[q * 4];
    // Each stroke is an axis-aligned box: corners 0 and 2 are opposite.
    float x0 = std::min(v[0].x, v[2].x), x1 = std::max(v[0].x, v[2].x);
    float y0 = std::min(v[0].y, v[2].y), y1 = std::max(v[0].y, v[2].y);
    OverlayQuad quad;
    quad.rect = {origin.x + x0 * scale, origin.y + y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale};
    quad.colour = colour;
    out.push_back(quad);
  }
}

bool ImGuiOverlayFont::Available() { return CurrentFont() != nullptr; }

float ImGuiOverlayFont::TextWidth(std::string_view text, float size) const {
  ImFont* font = CurrentFont();
  if (!font) return 0.0f;
  const float scale = size / font->FontSize;
  float line = 0.0f, widest = 0.0f;
  std::size_t pos = 0;
  while (pos < text.size()) {
    unsigned int c = NextCodePoint(text, pos);
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0.0f;
      continue;
    }
    if (const ImFontGlyph* g = font->FindGlyph(static_cast<ImWchar>(c))) line += g->AdvanceX * scale;
  }
  // The last line has no newline to close it, so it is compared here.
  return std::max(widest, line);
}

void ImGuiOverlayFont::AppendText(std::vector<OverlayQuad>& out, const Vec2& origin, std::string_view text, float size,
                                  const Vec4& colour) const {
  ImFont* font = CurrentFont();
  if (!font) return;
  const float scale = size / font->FontSize;
  const auto texture = static_cast<TextureId>(reinterpret_cast<std::uintptr_t>(ImGui::GetIO().Fonts->TexID));
  Vec2 pen = origin;
  std::size_t pos = 0;
  while (pos < text.size()) {
    unsigned int c = NextCodePoint(text, pos);
    if (c == '\n') {
      pen = {origin.x, pen.y + size};
      continue;
    }
    // ImWchar is 16 bits wide by default, so a larger code point would be cut down to an unrelated
    // character; the replacement character is looked up instead.
    const ImFontGlyph* g = font->FindGlyph(static_cast<ImWchar>(c > 0xFFFF ? 0xFFFD : c));
    if (!g) continue;
    // A glyph such as a space has nothing to draw but still moves the pen below.
    if (g->Visible) {
      OverlayQuad quad;
      quad.rect = {pen.x + g->X0 * scale, pen.y + g->Y0 * scale, (g->X1 - g->X0) * scale, (g->Y1 - g->Y0) * scale};
      quad.uv0 = {g->U0, g->V0};
      quad.uv1 = {g->U1, g->V1};
      quad.colour = colour;
      quad.texture = texture;
      out.push_back(quad);
    }
    pen.x += g->AdvanceX * scale;
  }
}

}  // namespace mc
