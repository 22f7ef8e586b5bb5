// Shader compilation and linking.
#include "platform/render/GlProgram.h"

#include <vector>

namespace mc {

namespace {

// Turns GLSL text into a linked program: each source is compiled with the prefix in front, then
// the two shaders are linked. When a step fails, Build passes the driver's log back through error
// and frees what it had made so far. The stored id_ changes only after a successful link. All of
// this needs a current OpenGL context.
std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one byte, so the text stays terminated even when the driver reports a length of 0.
  std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (program)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint Compile(GLenum kind, const std::string& prefix, const char* source, std::string& error) {
  GLuint shader = glCreateShader(kind);
  // The prefix goes first because GLSL wants #version ahead of any other code.
  const char* parts[2] = {prefix.c_str(), source};
  glShaderSource(shader, 2, parts, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& prefix, const char* vertex, const char* fragment, const std::string& name,
                      std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, prefix, vertex, error);
  if (!vs) {
    error = name + " " + error;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, prefix, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    error = name + " " + error;
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked here; the driver frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = name + " program: " + InfoLog(program, true);
    glDeleteProgram(program);
    return false;
  }
  // The earlier program goes only now, so a failed rebuild leaves it usable.
  if (id_) glDeleteProgram(id_);
  id_ = program;
  return true;
}

}  // namespace mc
