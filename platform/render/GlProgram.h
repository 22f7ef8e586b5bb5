// GlProgram: one linked OpenGL shader program built from sources that leave out the #version line, so
// the same GLSL serves OpenGL 3.3 core and OpenGL ES 3.0.
#pragma once

#include <epoxy/gl.h>

#include <string>

namespace mc {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links prefix + each source; false and the compiler's message in error.
  bool Build(const std::string& prefix, const char* vertex, const char* fragment, const std::string& name,
             std::string& error);
  GLuint Id() const { return id_; }
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace mc
