// RenderTexture: a picture a camera draws into, shown by the UI through its TextureId (the minimap).
#pragma once

#include <memory>

#include "platform/math/Math.h"
#include "platform/render/RenderDevice.h"

namespace mc {

class RenderTexture {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Changes the size; the device copy is made again on next use.
  void SetSize(int width, int height);

  // Makes the device copy (once per device); false when the device cannot.
  bool Create(const std::shared_ptr<RenderDevice>& device);
  void Release();
  bool IsCreated() const { return texture_ != 0 && !device_.expired(); }
  // 0 until created; stored top row first, like any other texture.
  TextureId Texture() const { return IsCreated() ? texture_ : 0; }

 private:
  int width_;
  int height_;
  std::weak_ptr<RenderDevice> device_;
  TextureId texture_ = 0;
};

}  // namespace mc
