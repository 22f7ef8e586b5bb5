// Text: a string drawn in DejaVu Sans (regular or bold) at a size in canvas units, aligned in its rect and
// wrapped at word boundaries. <link="id">label</link> spans are clickable: a press and release on the same
// link raises OnLinkClicked(id). A text without links lets presses through to the control above it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RichText.h"

namespace mc {

class UiFonts;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic, public PointerHandler {
 public:
  // One laid-out line: bytes [begin, end) of the plain text, its top-left in the text frame (canvas units
  // from the rect's top-left corner, y down) and its width.
  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    Vec2 position{0.0f};
    float width = 0.0f;
  };
  // Where a link's label lies, in the text's local space; a label broken over lines has one box per line.
  struct LinkBox {
    std::string id;
    UiRect rect;
  };

  const std::string& GetText() const { return source_; }
  void SetText(std::string text);
  const std::string& PlainText() const { return rich_.plain; }
  float FontSize() const { return font_size_; }
  void SetFontSize(float size) { font_size_ = size > 0.0f ? size : 1.0f; }
  TextAnchor Alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
  bool Bold() const { return bold_; }
  void SetBold(bool bold) { bold_ = bold; }
  bool Wrap() const { return wrap_; }
  void SetWrap(bool wrap) { wrap_ = wrap; }
  float LineSpacing() const { return line_spacing_; }
  void SetLineSpacing(float spacing) { line_spacing_ = spacing; }

  Event<const std::string&> OnLinkClicked;

  // Lays the text out in a rect (run by the UI system before hit testing and drawing; cached).
  void Layout(UiFonts& fonts, const UiRect& rect, const Affine2& to_screen);
  const std::vector<Line>& Lines() const { return lines_; }
  const std::vector<LinkBox>& LinkBoxes() const { return link_boxes_; }
  // The link under a point in local space, or null.
  const std::string* LinkAt(Vec2 local) const;

  void Draw(UiPainter& painter, const UiRect& rect, const Affine2& to_screen, float group_alpha) override;

  bool HandlesPointer() const override { return !rich_.links.empty(); }
  void OnPointerDown(const PointerEventData& data) override;
  void OnPointerClick(const PointerEventData& data) override;

 private:
  // Everything the layout depends on; it is redone only when one of these changes.
  struct LayoutKey {
    std::uint64_t serial = 0;
    Vec2 rect_min{0.0f};
    Vec2 rect_max{-1.0f};
    float font_size = 0.0f;
    float line_spacing = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = false;
    const void* fonts = nullptr;
    bool operator==(const LayoutKey&) const = default;
  };
  const std::string* LinkAtScreen(Vec2 screen) const;

  std::string source_;
  RichText rich_;
  float font_size_ = 14.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool bold_ = false;
  bool wrap_ = true;
  float line_spacing_ = 1.0f;

  std::uint64_t serial_ = 1;  // bumped when the text changes
  LayoutKey key_;
  std::vector<Line> lines_;
  std::vector<LinkBox> link_boxes_;
  Affine2 to_screen_;
  bool laid_out_ = false;
  std::vector<std::pair<int, std::string>> pressed_links_;  // pointer id, link under its press
};

}  // namespace mc
