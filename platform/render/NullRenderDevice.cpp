// The headless device's bookkeeping.
#include "platform/render/NullRenderDevice.h"

#include <imgui.h>

#include "platform/render/RenderView.h"

namespace mc {

// Remembers a size for each live texture id and tallies requested draws, ignoring the pixels. Draw
// calls add to counts_ until Present closes the frame by moving the tallies to last_ and zeroing
// them.
TextureId NullRenderDevice::CreateTexture(int width, int height, const std::uint8_t*) {
  // Ids start at 1, which leaves 0 to mean that no texture was made.
  if (width <= 0 || height <= 0) return 0;
  TextureId id = next_++;
  textures_[id] = {static_cast<float>(width), static_cast<float>(height)};
  return id;
}

void NullRenderDevice::UpdateTexture(TextureId texture, int width, int height, const std::uint8_t*) {
  auto it = textures_.find(texture);
  if (it != textures_.end() && width > 0 && height > 0)
    it->second = {static_cast<float>(width), static_cast<float>(height)};
}

Vec2 NullRenderDevice::TextureSize(TextureId texture) const {
  auto it = textures_.find(texture);
  return it == textures_.end() ? Vec2(0.0f) : it->second;
}

void NullRenderDevice::DrawUi(const ImDrawData& data) { counts_.ui_lists += data.CmdListsCount; }

void NullRenderDevice::Present(const std::vector<OverlayQuad>& overlay) {
  counts_.overlay_quads += static_cast<int>(overlay.size());
  ++frames_;
  // The overlay is added before this copy, so it counts towards the frame being presented.
  last_ = counts_;
  counts_ = {};
}

}  // namespace mc
