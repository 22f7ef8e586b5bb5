// GeneratedVideoSource: frames drawn by a function, for videos made in code.
#pragma once

#include <functional>

#include "platform/video/VideoFrameSource.h"

namespace mc {

class GeneratedVideoSource final : public VideoFrameSource {
 public:
  // Draws frame `frame` into width * height RGBA8 pixels (already sized, zeroed), rows top to bottom.
  using DrawFrame = std::function<void(int frame, int width, int height, std::uint8_t* rgba)>;

  // Sizes are clamped to at least 1 (and at most 4096 per side); a frame rate that is not positive becomes 30.
  GeneratedVideoSource(int width, int height, int frame_count, float frame_rate, DrawFrame draw);

  int FrameCount() const override { return frame_count_; }
  float FrameRate() const override { return frame_rate_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Render(int frame_index, std::vector<std::uint8_t>& rgba) override;

 private:
  int width_;
  int height_;
  int frame_count_;
  float frame_rate_;
  DrawFrame draw_;
};

}  // namespace mc
