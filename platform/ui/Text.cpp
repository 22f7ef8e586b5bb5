// Text layout (lines, alignment, word wrap, link boxes), drawing and link clicks.
#include "platform/ui/Text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/ui/UiFonts.h"
#include "platform/ui/UiPainter.h"

namespace mc {

namespace {

// Breaks plain text into lines, aligns them in the rect, records where link labels lie, draws the
// lines and matches presses with releases on links. Layout has to run first, since Draw reads its
// lines and the link lookups read its boxes and transform. Lines are positioned y down from the
// rect's top-left corner, while link boxes are turned back into the y-up local space in which
// points are tested.
const char* NextUtf8(const char* p, const char* end) {
  // Steps over the lead byte, then over continuation bytes (10xxxxxx), so a character is never
  // split. It moves on at least one byte, so p must be before end.
  ++p;
  while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) ++p;
  return p;
}

float Measure(const ImFont& font, float size, const char* begin, const char* end) {
  return begin >= end ? 0.0f : font.CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
}

}  // namespace

void Text::SetText(std::string text) {
  if (text == source_) return;
  source_ = std::move(text);
  rich_ = ParseRichText(source_);
  // Remembered presses belong to the old text's links, so a release after the change raises no
  // click.
  pressed_links_.clear();
  ++serial_;
}

void Text::Layout(UiFonts& fonts, const UiRect& rect, const Affine2& to_screen) {
  // Stored before the cache check because the transform is not part of the key: a text that only
  // moves keeps its lines but needs the new transform for link lookups.
  to_screen_ = to_screen;
  laid_out_ = true;
  const LayoutKey key{serial_, rect.min, rect.max, font_size_, line_spacing_, alignment_, bold_, wrap_, &fonts};
  if (key == key_) return;
  key_ = key;
  lines_.clear();
  link_boxes_.clear();
  fonts.EnsureBuilt();
  const ImFont& font = *fonts.Font(bold_);
  const float scale = font_size_ / font.FontSize;
  const float wrap_width = wrap_ ? rect.Width() : 0.0f;

  const char* const text = rich_.plain.data();
  const char* const end = text + rich_.plain.size();
  auto add_line = [&](const char* b, const char* e) {
    lines_.push_back(Line{static_cast<std::size_t>(b - text), static_cast<std::size_t>(e - text), Vec2(0.0f),
                          Measure(font, font_size_, b, e)});
  };
  const char* p = text;
  while (true) {
    const char* paragraph_end = std::find(p, end, '\n');
    // An empty paragraph still takes a line, so blank lines keep their height and an empty text
    // has one line.
    if (p == paragraph_end) add_line(p, p);
    while (p < paragraph_end) {
      const char* line_end = paragraph_end;
      if (wrap_width > 0.0f) {
        line_end = font.CalcWordWrapPositionA(scale, p, paragraph_end, wrap_width);
        // Forces one character onto the line; without it p would not advance and the loop would
        // not end.
        if (line_end <= p) line_end = NextUtf8(p, paragraph_end);  // not even one glyph fits
      }
      add_line(p, line_end);
      p = line_end;
      while (p < paragraph_end && (*p == ' ' || *p == '\t')) ++p;  // a wrapped line starts at its word
    }
    if (paragraph_end == end) break;
    p = paragraph_end + 1;
  }

  const float line_height = font_size_ * line_spacing_;
  const float total = line_height * static_cast<float>(lines_.size());
  // The anchors are declared in rows of three, so MiddleRight, value 5, gives column 2 and row 1.
  const int column = static_cast<int>(alignment_) % 3;
  const int row = static_cast<int>(alignment_) / 3;
  // In a rect 100 high, two lines of 20 start at 30 when centred and at 60 when at the bottom.
  // Text taller than the rect gives a negative top in both cases and spills out above.
  const float top = row == 0 ? 0.0f : row == 1 ? (rect.Height() - total) * 0.5f : rect.Height() - total;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    Line& line = lines_[i];
    const float free = rect.Width() - line.width;
    line.position = Vec2(column == 0 ? 0.0f : column == 1 ? free * 0.5f : free, top + line_height * static_cast<float>(i));
  }

  for (const TextLink& link : rich_.links) {
    for (const Line& line : lines_) {
      const std::size_t lo = std::max(link.begin, line.begin), hi = std::min(link.end, line.end);
      if (lo >= hi) continue;
      // Measured from the start of the line, as the label begins where the text before it ends.
      const float x0 = line.position.x + Measure(font, font_size_, text + line.begin, text + lo);
      const float x1 = line.position.x + Measure(font, font_size_, text + line.begin, text + hi);
      UiRect box{{rect.min.x + x0, rect.max.y - line.position.y - line_height},
                 {rect.min.x + x1, rect.max.y - line.position.y}};
      link_boxes_.push_back(LinkBox{link.id, box});
    }
  }
}

const std::string* Text::LinkAt(Vec2 local) const {
  for (const LinkBox& box : link_boxes_)
    if (box.rect.Contains(local)) return &box.id;
  return nullptr;
}

const std::string* Text::LinkAtScreen(Vec2 screen) const {
  Affine2 inverse;
  if (!laid_out_ || !to_screen_.Invert(inverse)) return nullptr;
  return LinkAt(inverse.Apply(screen));
}

void Text::Draw(UiPainter& painter, const UiRect& rect, const Affine2& to_screen, float group_alpha) {
  const Vec4 color = DrawColor(group_alpha);
  if (lines_.empty() || color.a <= 0.0f) return;
  // Screen pixels per canvas unit, taken from the x axis. Glyphs are requested at the final pixel
  // size, 28 for size 14 at scale 2, and the frame divides the same factor out again.
  const float pixels = glm::length(to_screen.x);
  if (pixels <= 0.0f) return;
  const ImFont& font = *painter.Fonts().Font(bold_);
  // The pixel frame: y down from the rect's top-left, one unit per pixel.
  Affine2 frame = to_screen * Affine2::Translate({rect.min.x, rect.max.y}) * Affine2::Scale({1.0f / pixels, -1.0f / pixels});
  const bool upright = std::fabs(frame.x.x - 1.0f) < 1e-4f && std::fabs(frame.y.y - 1.0f) < 1e-4f &&
                       std::fabs(frame.x.y) < 1e-4f && std::fabs(frame.y.x) < 1e-4f;
  if (upright) {
    // Whole pixels keep glyph edges sharp.
    frame = Affine2::Translate({std::round(frame.t.x), std::round(frame.t.y)});
  }
  const std::string& s = rich_.plain;
  for (const Line& line : lines_)
    painter.AddText(font, font_size_ * pixels, line.position * pixels, color,
                    std::string_view(s).substr(line.begin, line.end - line.begin), frame);
}

void Text::OnPointerDown(const PointerEventData& data) {
  // A press that ended without a click leaves its entry behind, so it is dropped before the same
  // pointer id is used again.
  std::erase_if(pressed_links_, [&](const auto& p) { return p.first == data.pointer_id; });
  if (const std::string* link = LinkAtScreen(data.position)) pressed_links_.emplace_back(data.pointer_id, *link);
}

void Text::OnPointerClick(const PointerEventData& data) {
  auto it = std::find_if(pressed_links_.begin(), pressed_links_.end(),
                         [&](const auto& p) { return p.first == data.pointer_id; });
  if (it == pressed_links_.end()) return;
  // Copied because erasing destroys the entry, and the id is still needed for the comparison and
  // the event.
  const std::string pressed = it->second;
  pressed_links_.erase(it);
  const std::string* link = LinkAtScreen(data.position);
  // Ids are compared, not boxes, so press and release may fall on different lines of one broken
  // label.
  if (link && *link == pressed) OnLinkClicked.Raise(pressed);
}

}  // namespace mc
