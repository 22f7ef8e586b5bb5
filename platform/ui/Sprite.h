// Sprite: a texture and the part of it an image shows.
#pragma once

#include "platform/render/RenderDevice.h"
#include "platform/ui/UiRect.h"

namespace mc {

// Texture coordinates run from the texture's top-left (0,0) to its bottom-right (1,1), as its rows are
// stored top to bottom; uv.min is the corner drawn at the rect's top-left.
struct Sprite {
  TextureId texture = 0;  // 0 draws the image's colour alone
  UiRect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace mc
