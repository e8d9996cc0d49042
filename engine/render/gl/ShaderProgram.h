#pragma once
// A linked GL program built from GLSL 330 sources with a block of #defines in front.
#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace eng::gl {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  /// Compiles and links; throws std::runtime_error with the driver's log on failure.
  ShaderProgram(std::string_view name, std::string_view vertex, std::string_view fragment,
                std::string_view defines = {});
  ~ShaderProgram();
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  GLuint Id() const { return id_; }
  /// Location of a uniform, -1 when the compiler removed it.
  GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

 private:
  GLuint id_ = 0;
};

}  // namespace eng::gl
