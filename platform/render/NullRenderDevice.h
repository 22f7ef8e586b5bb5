// NullRenderDevice: the device of headless runs. Draws nothing, but hands out texture ids with their
// sizes and counts what it was asked to draw, so the renderer's decisions can be checked without a GPU.
#pragma once

#include <map>

#include "platform/render/RenderDevice.h"

namespace mc {

struct NullDeviceCounts {
  int views = 0;
  int meshes = 0;
  int dynamic_draws = 0;
  int ui_lists = 0;
  int overlay_quads = 0;
};

class NullRenderDevice : public RenderDevice {
 public:
  explicit NullRenderDevice(Vec2 framebuffer_size = {1280.0f, 720.0f}) : size_(framebuffer_size) {}

  void SetFramebufferSize(Vec2 size) { size_ = size; }
  // What the last presented frame asked for (the UI handed over before it included), and what the
  // frame under way has asked for so far.
  const NullDeviceCounts& LastFrame() const { return last_; }
  const NullDeviceCounts& Pending() const { return counts_; }
  int FramesPresented() const { return frames_; }
  std::size_t LiveTextures() const { return textures_.size(); }

  bool IsNull() const override { return true; }
  TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) override;
  void UpdateTexture(TextureId texture, int width, int height, const std::uint8_t* rgba) override;
  void DestroyTexture(TextureId texture) override { textures_.erase(texture); }
  Vec2 FramebufferSize() const override { return size_; }
  void DrawUi(const ImDrawData& data) override;

  TextureId CreateRenderTarget(int width, int height) override { return CreateTexture(width, height, nullptr); }
  Vec2 TextureSize(TextureId texture) const override;
  void BeginView(const ViewSetup&) override { ++counts_.views; }
  void DrawMesh(const Mesh&, const Mat4&, const Material&) override { ++counts_.meshes; }
  void DrawDynamic(const DynamicMesh&, const Material&) override { ++counts_.dynamic_draws; }
  void Present(const std::vector<OverlayQuad>& overlay) override;

 private:
  Vec2 size_;
  std::map<TextureId, Vec2> textures_;
  TextureId next_ = 1;
  int frames_ = 0;
  NullDeviceCounts counts_;
  NullDeviceCounts last_;
};

}  // namespace mc
