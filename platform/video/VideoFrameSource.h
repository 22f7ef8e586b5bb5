// VideoFrameSource: the frames a video player shows, provided by content (generated or loaded images).
#pragma once

#include <cstdint>
#include <vector>

namespace mc {

class VideoFrameSource {
 public:
  virtual ~VideoFrameSource() = default;
  virtual int FrameCount() const = 0;
  virtual float FrameRate() const = 0;  // frames per second
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Fills rgba with Width() * Height() RGBA8 pixels, rows top to bottom; false (and the buffer left
  // unspecified) when the frame cannot be produced.
  virtual bool Render(int frame_index, std::vector<std::uint8_t>& rgba) = 0;
};

}  // namespace mc
