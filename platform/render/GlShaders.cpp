// The shaders: lit and unlit surfaces with fog, the sky gradient, and screen-space UI and overlay quads.
#include "platform/render/GlShaders.h"

namespace mc::gl_shaders {

// Per-vertex data at 0..3; per-instance data (the model matrix by columns, the material's colour and
// emission) at 4..9, streamed for batches and held constant for single draws.
//
// Both stages are built in variants, chosen per draw by these definitions, so a pixel pays only for what
// its surface uses (on a software or phone renderer the fragment stage is most of a frame):
//   MC_TEXTURED      samples the material's texture
//   MC_CLIP          drops fragments past "_Progress" or under "_Cutoff" (otherwise none are dropped,
//                    which keeps the early depth test)
//   MC_POINT_LIGHTS  lights the surface from the view's point lights, per pixel
//   MC_TWO_SIDED     lights the back faces of double-sided surfaces from their own side
//   MC_FOG           1 linear, 2 exponential, 3 exponential squared
// The sun and the ambient light are taken per vertex: the city's faces are flat, so this is exact there,
// and on the rounded shapes of figures the difference does not show. A plain surface (no texture, no
// point lights, one side) gets its whole lit colour from the vertex stage.
const char* const kSurfaceVertex = R"(
#if defined(MC_TEXTURED) || defined(MC_POINT_LIGHTS) || defined(MC_TWO_SIDED)
#define MC_SPLIT_LIGHT 1
#endif
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_colour;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_tint;
layout(location = 9) in vec3 a_emission;
uniform mat4 u_view_proj;
uniform int u_lit;
uniform vec3 u_light_dir;
uniform vec3 u_light_colour;
uniform vec3 u_ambient;
uniform vec3 u_eye;
out vec4 v_colour;
#ifdef MC_SPLIT_LIGHT
out vec3 v_light;
out vec3 v_emission;
#endif
#ifdef MC_TWO_SIDED
out vec3 v_light_back;
#endif
#if defined(MC_TEXTURED) || defined(MC_CLIP)
out vec2 v_uv;
#endif
#ifdef MC_POINT_LIGHTS
out vec3 v_world;
out vec3 v_normal;
#endif
#ifdef MC_FOG
out vec3 v_from_eye;
#endif
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  // The inverse transpose of a rotation times a scale: the same matrix with the scale divided out twice.
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 normal = m * (a_normal / max(scale2, vec3(0.000001)));
  vec3 n = normal * inversesqrt(max(dot(normal, normal), 0.000001));
  vec3 light = vec3(1.0);
#ifdef MC_TWO_SIDED
  v_light_back = vec3(1.0);
#endif
  if (u_lit != 0) {
    float facing = dot(n, -u_light_dir);
    light = u_ambient + u_light_colour * max(facing, 0.0);
#ifdef MC_TWO_SIDED
    v_light_back = u_ambient + u_light_colour * max(-facing, 0.0);
#endif
  }
  vec4 colour = a_colour * a_tint;
#ifdef MC_SPLIT_LIGHT
  v_colour = colour;
  v_light = light;
  v_emission = a_emission;
#else
  v_colour = vec4(colour.rgb * light + a_emission, colour.a);
#endif
#if defined(MC_TEXTURED) || defined(MC_CLIP)
  v_uv = a_uv;
#endif
#ifdef MC_POINT_LIGHTS
  v_world = world.xyz;
  v_normal = normal;
#endif
#ifdef MC_FOG
  v_from_eye = world.xyz - u_eye;
#endif
  gl_Position = u_view_proj * world;
}
)";

const char* const kSurfaceFragment = R"(
#if defined(MC_TEXTURED) || defined(MC_POINT_LIGHTS) || defined(MC_TWO_SIDED)
#define MC_SPLIT_LIGHT 1
#endif
in vec4 v_colour;
#ifdef MC_SPLIT_LIGHT
in vec3 v_light;
in vec3 v_emission;
#endif
#ifdef MC_TWO_SIDED
in vec3 v_light_back;
#endif
#if defined(MC_TEXTURED) || defined(MC_CLIP)
in vec2 v_uv;
#endif
#ifdef MC_POINT_LIGHTS
in vec3 v_world;
in vec3 v_normal;
uniform int u_lit;
uniform int u_point_count;
uniform vec3 u_point_pos[4];
uniform vec3 u_point_colour[4];
uniform float u_point_range[4];
#endif
#ifdef MC_FOG
in vec3 v_from_eye;
uniform vec3 u_fog_colour;
uniform vec3 u_fog_params;
#endif
#ifdef MC_TEXTURED
uniform sampler2D u_texture;
#endif
#ifdef MC_CLIP
uniform float u_progress;
uniform float u_cutoff;
#endif
layout(location = 0) out vec4 o_colour;
void main() {
#ifdef MC_CLIP
  if (u_progress >= 0.0 && v_uv.x > u_progress) discard;
#endif
#ifdef MC_TEXTURED
  vec4 base = texture(u_texture, v_uv) * v_colour;
#else
  vec4 base = v_colour;
#endif
#ifdef MC_CLIP
  if (base.a < u_cutoff) discard;
#endif
#ifdef MC_SPLIT_LIGHT
#ifdef MC_TWO_SIDED
  vec3 light = gl_FrontFacing ? v_light : v_light_back;
#else
  vec3 light = v_light;
#endif
#ifdef MC_POINT_LIGHTS
  if (u_lit != 0) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    for (int i = 0; i < 4; ++i) {
      if (i >= u_point_count) break;
      vec3 d = u_point_pos[i] - v_world;
      float dist = length(d);
      float fade = clamp(1.0 - dist / max(u_point_range[i], 0.0001), 0.0, 1.0);
      light += u_point_colour[i] * fade * fade * max(dot(n, d / max(dist, 0.0001)), 0.0);
    }
  }
#endif
  vec3 rgb = base.rgb * light + v_emission;
#else
  vec3 rgb = base.rgb;
#endif
#ifdef MC_FOG
  float dist = length(v_from_eye);
#if MC_FOG == 1
  float keep = clamp((u_fog_params.y - dist) / max(u_fog_params.y - u_fog_params.x, 0.0001), 0.0, 1.0);
#elif MC_FOG == 2
  float keep = exp(-u_fog_params.z * dist);
#else
  float k = u_fog_params.z * dist;
  float keep = exp(-k * k);
#endif
  rgb = mix(u_fog_colour, rgb, keep);
#endif
  o_colour = vec4(rgb, base.a);
}
)";

// The sky's view direction is found per corner: for a perspective or orthographic view the points on the
// near and far planes move linearly across the screen, so their difference interpolates exactly and a pixel
// only normalises it.
const char* const kSkyVertex = R"(
uniform mat4 u_inv_view_proj;
out vec3 v_dir;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 a = u_inv_view_proj * vec4(p, -1.0, 1.0);
  vec4 b = u_inv_view_proj * vec4(p, 1.0, 1.0);
  v_dir = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 v_dir;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
layout(location = 0) out vec4 o_colour;
void main() {
  vec3 dir = normalize(v_dir);
  vec3 c = dir.y >= 0.0 ? mix(u_horizon, u_zenith, sqrt(dir.y)) : mix(u_horizon, u_ground, sqrt(-dir.y));
  o_colour = vec4(c, 1.0);
}
)";

const char* const kScreenVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

const char* const kScreenFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_colour;
void main() {
  o_colour = v_colour * texture(u_texture, v_uv);
}
)";

}  // namespace mc::gl_shaders
