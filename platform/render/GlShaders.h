// GLSL sources of the OpenGL device, valid as GLSL 3.30 core and GLSL ES 3.00 alike (no #version line,
// float literals everywhere, no implicit conversions).
#pragma once

namespace mc::gl_shaders {

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;

}  // namespace mc::gl_shaders
