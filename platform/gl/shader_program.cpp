/*
 * Compiles and links a vertex and fragment shader pair, then serves uniform locations from a
 * cache. Build comes first, since it stores the GlApi pointer that Use and Uniform go through.
 * That GlApi is not owned and must outlive the object, whose destructor still calls it.
 */
#include "platform/gl/shader_program.h"

#include <vector>

namespace tov::gl {

namespace {

// Returns 0 on failure, with the driver's message in `log` and the shader object already deleted;
// on success the caller owns the shader.
GLuint Compile(const GlApi& gl, GLenum type, const char* source, std::string& log) {
  const GLuint shader = gl.CreateShader(type);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte is allocated, so a reported length of 0 still gives a valid empty
    // string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    gl.GetShaderInfoLog(shader, length, nullptr, text.data());
    log = text.data();
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_ != 0 && gl_ != nullptr) gl_->DeleteProgram(program_);
}

bool ShaderProgram::Build(const GlApi& gl, std::string_view name, const char* vertexSource,
                          const char* fragmentSource, std::string& error) {
  gl_ = &gl;
  std::string log;
  const GLuint vs = Compile(gl, GL_VERTEX_SHADER, vertexSource, log);
  if (vs == 0) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, fragmentSource, log);
  if (fs == 0) {
    gl.DeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  program_ = gl.CreateProgram();
  gl.AttachShader(program_, vs);
  gl.AttachShader(program_, fs);
  gl.LinkProgram(program_);
  // Attached shaders are only marked for deletion and go away with the program, so this serves
  // both the linked and the failed case.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    gl.GetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    gl.GetProgramInfoLog(program_, length, nullptr, text.data());
    error = std::string(name) + " link: " + text.data();
    gl.DeleteProgram(program_);
    // Zero tells the destructor there is nothing left to delete.
    program_ = 0;
    return false;
  }
  return true;
}

void ShaderProgram::Use() const {
  gl_->UseProgram(program_);
}

GLint ShaderProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  const GLint location = gl_->GetUniformLocation(program_, name);
  // A name the program lacks is cached too, as -1, which GL ignores when a uniform is set.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace tov::gl
