// Debug overlay statistics and drawing.
#include "platform/ui/DebugOverlay.h"

#include <cstdio>

#include "platform/runtime/Engine.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiPainter.h"

namespace mc {

namespace {
// Collects frame times in a ring buffer, averages them into a line of text and paints that line
// over a dark box.
constexpr float kTextPixels = 16.0f;
constexpr float kMargin = 6.0f;
}  // namespace

void DebugOverlay::Sample(float frame_seconds) {
  samples_[next_] = frame_seconds;
  // Once the ring is full, next_ points at the oldest sample, which the next call overwrites.
  next_ = (next_ + 1) % kSamples;
  if (count_ < kSamples) ++count_;
}

float DebugOverlay::AverageFrameMs() const {
  if (count_ == 0) return 0.0f;
  float sum = 0.0f;
  // Before the ring wraps, the filled slots are exactly 0 to count_ - 1.
  for (std::size_t i = 0; i < count_; ++i) sum += samples_[i];
  return sum / static_cast<float>(count_) * 1000.0f;
}

std::string DebugOverlay::Line(const Engine& engine) const {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "frame %.1f ms  objects %zu  components %zu", AverageFrameMs(),
                engine.ObjectCount(), engine.ComponentCount());
  return buffer;
}

void DebugOverlay::Draw(UiPainter& painter, const std::string& line) const {
  const ImFont& font = *painter.Fonts().Font(false);
  // A wrap width of 0 and a huge limit measure the text as one unbroken line.
  const float width = font.CalcTextSizeA(kTextPixels, 1e9f, 0.0f, line.data(), line.data() + line.size()).x;
  painter.AddScreenRect(UiRect{{0.0f, 0.0f}, {width + 2 * kMargin, kTextPixels + 2 * kMargin}}, {0, 0, 0, 0.6f});
  // Added after the box so the text lies on top.
  painter.AddText(font, kTextPixels, {kMargin, kMargin}, Vec4(1.0f), line, Affine2{});
}

}  // namespace mc
