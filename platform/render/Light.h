// Light: a directional light (the sun) or a point light with a range, with colour and intensity.
#pragma once

#include "platform/math/Math.h"
#include "platform/render/RenderComponent.h"

namespace mc {

enum class LightType { Directional, Point };

// A directional light shines along its object's forward axis.
class Light : public RenderComponent {
 public:
  LightType Type() const { return type_; }
  void SetType(LightType type) { type_ = type; }
  Vec4 Color() const { return colour_; }
  void SetColor(const Vec4& colour) { colour_ = colour; }
  float Intensity() const { return intensity_; }
  void SetIntensity(float intensity) { intensity_ = intensity; }
  float Range() const { return range_; }
  void SetRange(float range) { range_ = range; }
  // Colour times intensity, as the shaders add it.
  Vec3 Radiance() const { return Vec3(colour_) * intensity_; }

 private:
  LightType type_ = LightType::Directional;
  Vec4 colour_{1.0f};
  float intensity_ = 1.0f;
  float range_ = 10.0f;
};

}  // namespace mc
