// GeneratedVideoSource: calls the drawing function for a requested frame.
#include "platform/video/GeneratedVideoSource.h"

#include <algorithm>
#include <cmath>

namespace mc {

// Wraps a drawing function as a fixed-size video: the constructor forces the sizes, count and rate
// into usable ranges, and Render hands the function a cleared buffer.
GeneratedVideoSource::GeneratedVideoSource(int width, int height, int frame_count, float frame_rate, DrawFrame draw)
    : width_(std::clamp(width, 1, 4096)),
      height_(std::clamp(height, 1, 4096)),
      frame_count_(std::max(frame_count, 0)),
      frame_rate_(frame_rate > 0.0f && std::isfinite(frame_rate) ? frame_rate : 30.0f),
      draw_(std::move(draw)) {}

bool GeneratedVideoSource::Render(int frame_index, std::vector<std::uint8_t>& rgba) {
  if (!draw_ || frame_index < 0 || frame_index >= frame_count_) return false;
  // Widening width_ first makes the whole product std::size_t; at 4096 by 4096 it is 67,108,864
  // bytes.
  rgba.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
  draw_(frame_index, width_, height_, rgba.data());
  return true;
}

}  // namespace mc
