/*
 * Turns a vertex and a fragment body into one linked program, compiling both through CompileStage
 * and owning the result by its id. Id 0 means no program: a default, moved-from or failed object
 * holds it and deletes nothing.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <stdexcept>
#include <utility>

namespace eng::gl {

namespace {

GLuint CompileStage(GLenum stage, std::string_view name, std::string_view defines,
                    std::string_view body) {
  const std::string source =
      "#version 330 core\n" + std::string(defines) + "\n" + std::string(body);
  const GLuint s = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error("shader " + std::string(name) +
                             (stage == GL_VERTEX_SHADER ? " (vertex): " : " (fragment): ") + log);
  }
  return s;
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view name, std::string_view vertex,
                             std::string_view fragment, std::string_view defines) {
  const GLuint vs = CompileStage(GL_VERTEX_SHADER, name, defines, vertex);
  GLuint fs = 0;
  try {
    fs = CompileStage(GL_FRAGMENT_SHADER, name, defines, fragment);
  } catch (...) {
    // A throwing constructor never runs the destructor, so the finished vertex stage is freed
    // here.
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  // Attached shaders are only flagged for deletion and go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof(log), nullptr, log);
    glDeleteProgram(id_);
    id_ = 0;
    throw std::runtime_error("shader " + std::string(name) + " (link): " + log);
  }
}

ShaderProgram::~ShaderProgram() {
  if (id_) glDeleteProgram(id_);
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

}  // namespace eng::gl
