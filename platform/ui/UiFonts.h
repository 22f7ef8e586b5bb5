// UiFonts: the UI's two faces (DejaVu Sans regular and bold) baked into a Dear ImGui font atlas. The atlas
// is built on the CPU, so headless runs measure and lay out text exactly as a window would; the texture is
// handed to the drawing device only when there is one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "platform/render/RenderDevice.h"

namespace mc {

class Log;

class UiFonts {
 public:
  static constexpr const char* kDefaultRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  // Glyphs are baked once at this pixel size and scaled to the size a text asks for.
  static constexpr float kBakeSize = 48.0f;

  explicit UiFonts(Log& log);
  ~UiFonts();
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;

  // Takes effect at the next build.
  void SetPaths(std::string regular, std::string bold);

  // Builds the atlas the first time; a missing font file is logged and replaced by ImGui's built-in font.
  void EnsureBuilt();
  bool IsBuilt() const { return built_; }
  // Both true once built from the TTF files.
  bool LoadedRegular() const { return loaded_regular_; }
  bool LoadedBold() const { return loaded_bold_; }

  const ImFont* Font(bool bold) const { return bold ? bold_ : regular_; }
  const ImFontAtlas& Atlas() const { return *atlas_; }
  // For a Dear ImGui context that draws with the same glyphs.
  ImFontAtlas& SharedAtlas() { return *atlas_; }
  ImVec2 WhitePixelUv() const { return atlas_->TexUvWhitePixel; }
  const ImVec4* LineUvs() const { return atlas_->TexUvLines; }
  ImTextureID TextureId() const { return atlas_->TexID; }

  // Uploads the atlas to a device (once per device); Release frees it there.
  void Upload(RenderDevice& device);
  void Release(RenderDevice& device);

 private:
  bool AddFace(const std::string& path, std::vector<unsigned char>& data, ImFont*& out);

  Log& log_;
  std::string regular_path_ = kDefaultRegular;
  std::string bold_path_ = kDefaultBold;
  std::unique_ptr<ImFontAtlas> atlas_;
  std::vector<unsigned char> regular_data_;
  std::vector<unsigned char> bold_data_;
  ImFont* regular_ = nullptr;
  ImFont* bold_ = nullptr;
  bool built_ = false;
  bool loaded_regular_ = false;
  bool loaded_bold_ = false;
  RenderDevice* uploaded_to_ = nullptr;
  mc::TextureId texture_ = 0;
};

}  // namespace mc
