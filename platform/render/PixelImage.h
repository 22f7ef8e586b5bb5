// PixelImage: RGBA8 pixels in memory, rows top to bottom, as screenshots and textures hold them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace mc {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
  // x from the left, y from the top; components 0..255. Out of range reads are zero.
  glm::u8vec4 Pixel(int x, int y) const;
};

// Writes a PNG file; false and the reason in error when it cannot.
bool WritePng(const std::string& path, const PixelImage& image, std::string& error);

}  // namespace mc
