// Font atlas building from the DejaVu TTF files, and its upload to the drawing device.
#include "platform/ui/UiFonts.h"

#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/runtime/Log.h"

namespace mc {

namespace {

// Latin-1 and general punctuation (dashes, quotes, the ellipsis); the game's texts need nothing else.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x205E, 0};

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The font builder asserts on data that is not a font, so only TrueType and OpenType tags get through.
  if (out.size() < 12) return false;
  const std::string tag(out.begin(), out.begin() + 4);
  return tag == std::string("\0\1\0\0", 4) || tag == "true" || tag == "OTTO";
}

}  // namespace

UiFonts::UiFonts(Log& log) : log_(log), atlas_(std::make_unique<ImFontAtlas>()) {}

UiFonts::~UiFonts() = default;

void UiFonts::SetPaths(std::string regular, std::string bold) {
  regular_path_ = std::move(regular);
  bold_path_ = std::move(bold);
}

bool UiFonts::AddFace(const std::string& path, std::vector<unsigned char>& data, ImFont*& out) {
  if (!ReadFile(path, data)) {
    log_.Error("UI: cannot read font " + path + "; texts use the built-in font");
    return false;
  }
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;  // the bytes stay in this object
  config.OversampleH = 1;               // large bakes gain nothing from oversampling
  config.OversampleV = 1;
  out = atlas_->AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), kBakeSize, &config, kGlyphRanges);
  return out != nullptr;
}

void UiFonts::EnsureBuilt() {
  if (built_) return;
  built_ = true;
  atlas_->Clear();
  loaded_regular_ = AddFace(regular_path_, regular_data_, regular_);
  loaded_bold_ = AddFace(bold_path_, bold_data_, bold_);
  if (!regular_) regular_ = atlas_->AddFontDefault();
  if (!bold_) bold_ = regular_;
  if (!atlas_->Build()) {
    // A file that reads but does not parse as a font: start again with the built-in one.
    log_.Error("UI: font atlas build failed; texts use the built-in font");
    atlas_->Clear();
    loaded_regular_ = loaded_bold_ = false;
    regular_ = bold_ = atlas_->AddFontDefault();
    atlas_->Build();
  }
}

void UiFonts::Upload(RenderDevice& device) {
  EnsureBuilt();
  if (uploaded_to_ == &device) return;
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas_->GetTexDataAsRGBA32(&pixels, &width, &height);
  texture_ = device.CreateTexture(width, height, pixels);
  uploaded_to_ = &device;
  atlas_->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture_)));
}

void UiFonts::Release(RenderDevice& device) {
  if (uploaded_to_ != &device) return;
  if (texture_) device.DestroyTexture(texture_);
  texture_ = 0;
  uploaded_to_ = nullptr;
  atlas_->SetTexID(nullptr);
}

}  // namespace mc
