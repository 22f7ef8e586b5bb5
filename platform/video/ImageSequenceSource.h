// ImageSequenceSource: a video made of numbered image files, decoded one frame at a time when shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/video/VideoFrameSource.h"

namespace mc {

class Log;

class ImageSequenceSource final : public VideoFrameSource {
 public:
  static constexpr int kMaxSide = 4096;

  // Every file must be a readable image of the same size; null and a log line otherwise.
  static std::unique_ptr<ImageSequenceSource> Open(std::vector<std::string> paths, float frame_rate, Log& log);
  // The image files of a folder (png, jpg, jpeg, bmp, tga, ppm, pgm), in file name order.
  static std::unique_ptr<ImageSequenceSource> OpenFolder(const std::string& folder, float frame_rate, Log& log);

  int FrameCount() const override { return static_cast<int>(paths_.size()); }
  float FrameRate() const override { return frame_rate_; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Render(int frame_index, std::vector<std::uint8_t>& rgba) override;

 private:
  ImageSequenceSource(std::vector<std::string> paths, float frame_rate, int width, int height);

  std::vector<std::string> paths_;
  float frame_rate_;
  int width_;
  int height_;
};

}  // namespace mc
