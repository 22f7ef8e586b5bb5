// What the renderer hands a device for one camera's view: target, viewport, clearing, sky, matrices,
// lighting; and the geometry kinds drawn through it (streamed strips, overlay quads).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/RenderDevice.h"

namespace mc {

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

struct PointLightData {
  Vec3 position{0.0f};
  Vec3 colour{0.0f};  // colour times intensity
  float range = 10.0f;
};

struct Lighting {
  static constexpr int kMaxPointLights = 4;
  Vec3 light_direction{0.0f, -1.0f, 0.0f};  // the way the directional light travels
  Vec3 light_colour{0.0f};                  // colour times intensity; zero without a light
  Vec3 ambient{0.2f};
  std::array<PointLightData, kMaxPointLights> points{};
  int point_count = 0;
  FogMode fog_mode = FogMode::Off;
  Vec3 fog_colour{0.5f};
  float fog_start = 0.0f;
  float fog_end = 300.0f;
  float fog_density = 0.01f;
};

struct SkyColours {
  Vec3 zenith{0.3f, 0.5f, 0.85f};
  Vec3 horizon{0.7f, 0.8f, 0.9f};
  Vec3 ground{0.35f, 0.35f, 0.35f};
};

struct ViewSetup {
  TextureId target = 0;  // 0 draws to the screen
  Rect viewport;         // pixels of the target, from its bottom left
  bool clear_colour = true;
  Vec4 clear_colour_value{0.0f, 0.0f, 0.0f, 1.0f};
  bool clear_depth = true;
  bool draw_sky = false;
  SkyColours sky;
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 eye{0.0f};
  // Which winding faces the viewer after projection; mirrored projections turn it round.
  bool front_face_ccw = false;
  Lighting lighting;
};

// Geometry rebuilt every frame (lines, trails, particles), already in world space.
struct DynamicVertex {
  Vec3 position{0.0f};
  Vec4 colour{1.0f};
  Vec2 uv{0.0f};
};

struct DynamicMesh {
  std::vector<DynamicVertex> vertices;
  std::vector<std::uint32_t> indices;
  void Clear() {
    vertices.clear();
    indices.clear();
  }
};

// A textured, tinted rectangle on top of the frame; pixels from the top left of the screen.
struct OverlayQuad {
  Rect rect;
  Vec2 uv0{0.0f};
  Vec2 uv1{1.0f};
  Vec4 colour{1.0f};
  TextureId texture = 0;  // 0 is plain colour
};

}  // namespace mc
