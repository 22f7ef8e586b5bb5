// RenderTexture: a picture a camera draws into, shown by the UI through its TextureId (the minimap).
#pragma once

#include <algorithm>
#include <cstdint>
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

  // A picture that changes slowly (the minimap) may be drawn only every n-th frame and shown as it is in
  // between; 1, the default, draws it every frame. A new or remade texture is drawn on its first frame.
  void SetRedrawInterval(int frames) { redraw_interval_ = std::max(frames, 1); }
  int RedrawInterval() const { return redraw_interval_; }
  // Whether cameras draw into it on this frame; the first ask of a due frame marks it drawn.
  bool DueForRedraw(std::int64_t frame);

 private:
  int width_;
  int height_;
  std::weak_ptr<RenderDevice> device_;
  TextureId texture_ = 0;
  int redraw_interval_ = 1;
  bool drawn_ = false;
  std::int64_t last_drawn_frame_ = 0;
};

}  // namespace mc
