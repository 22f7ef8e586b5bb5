// Render texture lifetime on its device.
#include "platform/render/RenderTexture.h"

#include <algorithm>

namespace mc {

// Holds a size and, once Create succeeds, a target on one device, which it references weakly.
// Release hands that target back and resets the drawn mark, so SetSize, a change of device and
// destruction all go through it.
RenderTexture::RenderTexture(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::SetSize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  Release();
  width_ = width;
  height_ = height;
}

bool RenderTexture::Create(const std::shared_ptr<RenderDevice>& device) {
  if (!device) return false;
  if (IsCreated() && device_.lock() == device) return true;
  Release();
  texture_ = device->CreateRenderTarget(width_, height_);
  if (texture_ == 0) return false;
  device_ = device;
  return true;
}

void RenderTexture::Release() {
  if (texture_ != 0)
    if (auto device = device_.lock()) device->DestroyTexture(texture_);
  texture_ = 0;
  device_.reset();
  drawn_ = false;
}

bool RenderTexture::DueForRedraw(std::int64_t frame) {
  // Every camera that draws into it on a due frame draws, not only the first.
  if (drawn_ && frame == last_drawn_frame_) return true;
  // With an interval of 3 and a draw on frame 10, frames 11 and 12 are skipped and 13 is due. A
  // frame number lower than the last drawn one also counts as due.
  if (drawn_ && frame - last_drawn_frame_ < redraw_interval_ && frame > last_drawn_frame_) return false;
  drawn_ = true;
  last_drawn_frame_ = frame;
  return true;
}

}  // namespace mc
