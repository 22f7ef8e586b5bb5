// ImageSequenceSource: stb_image decoding of the frame files. The decoder is compiled here, with internal
// linkage, so it cannot clash with another copy elsewhere in the program.
#include "platform/video/ImageSequenceSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "platform/runtime/Log.h"

namespace mc {

// Turns a list of image files into video frames of one shared size. OpenFolder gathers and sorts
// the paths and passes them to Open, which checks every header before it builds the object. The
// constructor checks nothing itself and relies on those tests. Render decodes one file per call
// and keeps no pixels, so showing a frame again reads its file again.
ImageSequenceSource::ImageSequenceSource(std::vector<std::string> paths, float frame_rate, int width, int height)
    : paths_(std::move(paths)), frame_rate_(frame_rate), width_(width), height_(height) {}

std::unique_ptr<ImageSequenceSource> ImageSequenceSource::Open(std::vector<std::string> paths, float frame_rate,
                                                               Log& log) {
  if (paths.empty()) {
    log.Error("Video: an image sequence needs at least one image");
    return nullptr;
  }
  // The negated comparison also rejects NaN, which compares false with everything; isfinite then
  // catches infinity.
  if (!(frame_rate > 0.0f) || !std::isfinite(frame_rate)) {
    log.Error("Video: the frame rate of an image sequence must be positive");
    return nullptr;
  }
  int width = 0;
  int height = 0;
  for (const std::string& path : paths) {
    int w = 0, h = 0, channels = 0;
    // Only the header is read here; frames are decoded when shown.
    if (!stbi_info(path.c_str(), &w, &h, &channels)) {
      log.Error("Video: cannot read image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
      return nullptr;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
      log.Error("Video: image " + path + " is " + std::to_string(w) + "x" + std::to_string(h) +
                ", outside 1.." + std::to_string(kMaxSide));
      return nullptr;
    }
    // Zero means no size is known yet, which works because sizes below 1 were refused above. The
    // first file sets the size: 640x480 followed by 640x360 fails at the second file.
    if (width == 0) {
      width = w;
      height = h;
    } else if (w != width || h != height) {
      log.Error("Video: image " + path + " is " + std::to_string(w) + "x" + std::to_string(h) + ", the sequence is " +
                std::to_string(width) + "x" + std::to_string(height));
      return nullptr;
    }
  }
  // std::make_unique cannot reach the private constructor, hence the plain new.
  return std::unique_ptr<ImageSequenceSource>(new ImageSequenceSource(std::move(paths), frame_rate, width, height));
}

std::unique_ptr<ImageSequenceSource> ImageSequenceSource::OpenFolder(const std::string& folder, float frame_rate,
                                                                     Log& log) {
  static constexpr const char* kExtensions[] = {".png", ".jpg", ".jpeg", ".bmp", ".tga", ".ppm", ".pgm"};
  std::error_code ec;
  std::vector<std::string> paths;
  std::filesystem::directory_iterator it(folder, ec), end;
  // A folder that cannot be opened skips the loop and a failed step ends it; both leave ec set for
  // the check below.
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    // The separate error code lets an entry of unreadable type be skipped without ending the whole
    // listing.
    if (!it->is_regular_file(type_ec)) continue;
    std::string ext = it->path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (std::find_if(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; }) !=
        std::end(kExtensions))
      paths.push_back(it->path().string());
  }
  if (ec) {
    log.Error("Video: cannot list " + folder + ": " + ec.message());
    return nullptr;
  }
  // Directory order is unspecified, so this sort decides the frame order. It compares text:
  // frame10.png comes before frame2.png, while frame02.png comes before frame10.png.
  std::sort(paths.begin(), paths.end());
  if (paths.empty()) {
    log.Error("Video: no images in " + folder);
    return nullptr;
  }
  return Open(std::move(paths), frame_rate, log);
}

bool ImageSequenceSource::Render(int frame_index, std::vector<std::uint8_t>& rgba) {
  if (frame_index < 0 || frame_index >= FrameCount()) return false;
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels makes stb_image convert to RGBA whatever the file holds; channels still
  // receives the file's own count.
  stbi_uc* pixels = stbi_load(paths_[frame_index].c_str(), &w, &h, &channels, 4);
  if (!pixels) return false;
  // The file may have changed since it was opened; a frame of another size would overrun the texture.
  bool ok = w == width_ && h == height_;
  if (ok) rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
  // Reached on a size mismatch too, so the decoded buffer is released either way; rgba holds its
  // own copy.
  stbi_image_free(pixels);
  return ok;
}

}  // namespace mc
