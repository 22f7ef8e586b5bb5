// The shaders: lit and unlit surfaces with fog, the sky gradient, and screen-space UI and overlay quads.
#include "platform/render/GlShaders.h"

namespace mc::gl_shaders {

// Per-vertex data at 0..3; per-instance data (the model matrix by columns, the material's colour and
// emission) at 4..9, streamed for batches and held constant for single draws.
const char* const kSurfaceVertex = R"(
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
out vec3 v_world;
out vec3 v_normal;
out vec4 v_colour;
out vec2 v_uv;
out vec3 v_emission;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  // The inverse transpose of a rotation times a scale: the same matrix with the scale divided out twice.
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  v_normal = m * (a_normal / max(scale2, vec3(0.000001)));
  v_world = world.xyz;
  v_colour = a_colour * a_tint;
  v_uv = a_uv;
  v_emission = a_emission;
  gl_Position = u_view_proj * world;
}
)";

const char* const kSurfaceFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_colour;
in vec2 v_uv;
in vec3 v_emission;
uniform sampler2D u_texture;
uniform int u_lit;
uniform vec3 u_light_dir;
uniform vec3 u_light_colour;
uniform vec3 u_ambient;
uniform int u_point_count;
uniform vec3 u_point_pos[4];
uniform vec3 u_point_colour[4];
uniform float u_point_range[4];
uniform vec3 u_eye;
uniform int u_fog_mode;
uniform vec3 u_fog_colour;
uniform vec3 u_fog_params;
uniform float u_progress;
uniform float u_cutoff;
layout(location = 0) out vec4 o_colour;
void main() {
  if (u_progress >= 0.0 && v_uv.x > u_progress) discard;
  vec4 base = texture(u_texture, v_uv) * v_colour;
  if (base.a < u_cutoff) discard;
  vec3 rgb = base.rgb;
  if (u_lit != 0) {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = u_ambient + u_light_colour * max(dot(n, -u_light_dir), 0.0);
    for (int i = 0; i < 4; ++i) {
      if (i >= u_point_count) break;
      vec3 d = u_point_pos[i] - v_world;
      float dist = length(d);
      float fade = clamp(1.0 - dist / max(u_point_range[i], 0.0001), 0.0, 1.0);
      light += u_point_colour[i] * fade * fade * max(dot(n, d / max(dist, 0.0001)), 0.0);
    }
    rgb *= light;
  }
  rgb += v_emission;
  if (u_fog_mode != 0) {
    float dist = length(v_world - u_eye);
    float keep = 1.0;
    if (u_fog_mode == 1) {
      keep = clamp((u_fog_params.y - dist) / max(u_fog_params.y - u_fog_params.x, 0.0001), 0.0, 1.0);
    } else if (u_fog_mode == 2) {
      keep = exp(-u_fog_params.z * dist);
    } else {
      float k = u_fog_params.z * dist;
      keep = exp(-k * k);
    }
    rgb = mix(u_fog_colour, rgb, keep);
  }
  o_colour = vec4(rgb, base.a);
}
)";

const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inv_view_proj;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
layout(location = 0) out vec4 o_colour;
void main() {
  vec4 a = u_inv_view_proj * vec4(v_ndc, -1.0, 1.0);
  vec4 b = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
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
