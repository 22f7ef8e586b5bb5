// RenderSettings: the scene-wide look: ambient light, distance fog and the sky.
#pragma once

#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RenderView.h"

namespace mc {

struct RenderSettings {
  Vec3 ambient_light{0.35f, 0.37f, 0.42f};
  bool fog = false;
  FogMode fog_mode = FogMode::Linear;
  Vec4 fog_color{0.6f, 0.7f, 0.8f, 1.0f};
  float fog_start = 50.0f;  // linear fog: distances from the camera
  float fog_end = 300.0f;
  float fog_density = 0.01f;  // exponential fog
  // Drawn by cameras that clear to the sky: its colour at the zenith, "_HorizonColor" and "_GroundColor"
  // below. Without one those cameras clear to their background colour.
  std::shared_ptr<Material> skybox;
};

}  // namespace mc
