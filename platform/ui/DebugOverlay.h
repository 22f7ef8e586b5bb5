// DebugOverlay: one line of frame statistics (frame time, object and component counts) in the top-left
// corner, toggled by F3 and hidden at start.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/math/Math.h"

namespace mc {

class Engine;
class UiPainter;

class DebugOverlay {
 public:
  static constexpr const char* kToggleKey = "F3";

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }
  void Toggle() { visible_ = !visible_; }

  // Adds one frame's real duration to the running average.
  void Sample(float frame_seconds);
  float AverageFrameMs() const;
  // "frame 16.7 ms  objects 42  components 97"
  std::string Line(const Engine& engine) const;
  void Draw(UiPainter& painter, const std::string& line) const;

 private:
  static constexpr std::size_t kSamples = 60;
  std::array<float, kSamples> samples_{};
  std::size_t count_ = 0;
  std::size_t next_ = 0;
  bool visible_ = false;
};

}  // namespace mc
