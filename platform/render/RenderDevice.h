// The drawing device seen by the UI and the renderer: an OpenGL backend with a window, or the null
// backend of headless runs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

struct ImDrawData;

namespace mc {

using TextureId = std::uint32_t;  // 0 is no texture

class Material;
class Mesh;
struct DynamicMesh;
struct PixelImage;
struct OverlayQuad;
struct ViewSetup;

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual bool IsNull() const = 0;
  // RGBA8 pixels, rows top to bottom.
  virtual TextureId CreateTexture(int width, int height, const std::uint8_t* rgba) = 0;
  virtual void UpdateTexture(TextureId texture, int width, int height, const std::uint8_t* rgba) = 0;
  virtual void DestroyTexture(TextureId texture) = 0;
  // Drawable size in pixels.
  virtual Vec2 FramebufferSize() const = 0;
  // Draws Dear ImGui draw data on top of the frame; ImTextureID values are TextureIds.
  virtual void DrawUi(const ImDrawData& data) = 0;

  // ---- used by the RenderSystem; the defaults draw nothing ----

  // A texture that cameras draw into, stored top row first like any other texture, so the UI shows it
  // the right way up. Destroyed with DestroyTexture. 0 when the device cannot make one.
  virtual TextureId CreateRenderTarget(int /*width*/, int /*height*/) { return 0; }
  // Size of a texture or render target; zero for an unknown id.
  virtual Vec2 TextureSize(TextureId /*texture*/) const { return {0.0f, 0.0f}; }

  // One frame: BeginFrame, then views (BeginView, draws, EndView), then Present, which draws the UI
  // handed to DrawUi this frame and the overlay quads over the cameras' pictures and shows the frame.
  virtual void BeginFrame() {}
  virtual void BeginView(const ViewSetup& /*view*/) {}
  virtual void DrawMesh(const Mesh& /*mesh*/, const Mat4& /*model*/, const Material& /*material*/) {}
  virtual void DrawDynamic(const DynamicMesh& /*geometry*/, const Material& /*material*/) {}
  virtual void EndView() {}
  virtual void Present(const std::vector<OverlayQuad>& /*overlay*/) {}
  // The cameras that draw to the screen draw at this fraction of its size (0.25 to 1), and the picture is
  // stretched over the screen before the UI goes on top at full size. Devices that cannot ignore it.
  virtual void SetRenderScale(float /*scale*/) {}
  virtual float RenderScale() const { return 1.0f; }
  // The last presented frame; false when the device keeps no pixels.
  virtual bool ReadPixels(PixelImage& /*out*/) { return false; }
};

}  // namespace mc
