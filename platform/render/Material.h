// Material: how a surface is shaded, with a colour, a texture and named properties that code sets by name.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/math/Math.h"
#include "platform/render/RenderDevice.h"

namespace mc {

// What the shaders take from a material, gathered from its named properties.
struct MaterialShading {
  Vec4 colour{1.0f};  // "_Color" times "_TintColor"
  Vec3 emission{0.0f};
  TextureId texture = 0;
  float progress = -1.0f;  // below zero: not set
  float cutoff = -1.0f;
};

enum class BlendMode {
  Opaque,       // depth-written, drawn front to back
  Transparent,  // alpha blended, drawn back to front after the opaque pass
  Additive,     // glows: adds its colour, drawn with the transparent pass
};

// Property names the shaders read; every other name is kept for game code to read back.
//   "_Color"          base colour (the same value as Color())
//   "_MainTex"        base texture (the same value as MainTexture())
//   "_EmissionColor"  light the surface gives off itself, added after lighting
//   "_TintColor"      multiplies the colour, alpha included (particle and glow materials)
//   "_Progress"       on lines: only the part of the line up to this fraction of its length is drawn
//   "_Cutoff"         fragments with alpha under this are dropped
//   "_HorizonColor", "_GroundColor"  on a sky material: the colours at and below the horizon
class Material {
 public:
  explicit Material(std::string name = "Material", const Vec4& colour = Vec4(1.0f));

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  Vec4 Color() const { return GetColor("_Color"); }
  void SetColor(const Vec4& colour) { SetColor("_Color", colour); }
  TextureId MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TextureId texture) { SetTexture("_MainTex", texture); }

  // A property exists once it has been set; a read of a missing or differently typed property gives
  // the fallback.
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  void SetColor(std::string_view name, const Vec4& colour);
  Vec4 GetColor(std::string_view name, const Vec4& fallback = Vec4(0.0f, 0.0f, 0.0f, 1.0f)) const;
  void SetTexture(std::string_view name, TextureId texture);
  TextureId GetTexture(std::string_view name) const;
  bool HasProperty(std::string_view name) const;
  bool HasFloat(std::string_view name) const;
  bool HasColor(std::string_view name) const;

  BlendMode Blend() const { return blend_; }
  void SetBlend(BlendMode blend) { blend_ = blend; }
  // Lit surfaces take the directional light, point lights, ambient light; unlit ones show their colour.
  bool Lit() const { return lit_; }
  void SetLit(bool lit) { lit_ = lit; }
  // Fog fades far surfaces to the fog colour; glows and the UI turn it off.
  bool Fogged() const { return fogged_; }
  void SetFogged(bool fogged) { fogged_ = fogged; }
  bool DoubleSided() const { return double_sided_; }
  void SetDoubleSided(bool double_sided) { double_sided_ = double_sided; }
  bool IsTransparent() const { return blend_ != BlendMode::Opaque; }
  // Recomputed after a property changes; devices read this instead of looking names up per draw.
  const MaterialShading& Shading() const;

 private:
  using Value = std::variant<float, Vec4, TextureId>;
  std::string name_;
  std::map<std::string, Value, std::less<>> properties_;
  BlendMode blend_ = BlendMode::Opaque;
  bool lit_ = true;
  bool fogged_ = true;
  bool double_sided_ = false;
  mutable MaterialShading shading_;
  mutable bool shading_dirty_ = true;
};

}  // namespace mc
