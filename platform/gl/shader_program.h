#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/gl/gl_api.h"

namespace tov::gl {

// A linked vertex + fragment program with cached uniform locations.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  // False with the compiler or linker log (prefixed by `name`) in `error`.
  bool Build(const GlApi& gl, std::string_view name, const char* vertexSource,
             const char* fragmentSource, std::string& error);
  void Use() const;
  GLint Uniform(const char* name);
  GLuint Id() const { return program_; }

 private:
  const GlApi* gl_ = nullptr;
  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace tov::gl
