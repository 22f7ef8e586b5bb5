// Render texture lifetime on its device.
#include "platform/render/RenderTexture.h"

#include <algorithm>

namespace mc {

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
}

}  // namespace mc
