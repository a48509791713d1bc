// A linked GLSL program and its uniform locations, looked up once.
#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Math.h"

namespace app {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; `defines` lines go right after the version line of both stages. False,
  // with the compiler's log in `error`, when it fails.
  bool Build(std::string_view vertex, std::string_view fragment, std::string_view defines,
             std::string& error);
  void Use() const { glUseProgram(id_); }
  GLuint id() const { return id_; }

  GLint Location(const char* name);
  void Set(const char* name, float v) { glUniform1f(Location(name), v); }
  void Set(const char* name, int v) { glUniform1i(Location(name), v); }
  void Set(const char* name, engine::Vector2 v) { glUniform2f(Location(name), v.x, v.y); }
  void Set(const char* name, engine::Vector3 v) { glUniform3f(Location(name), v.x, v.y, v.z); }
  void Set(const char* name, engine::Color c) { glUniform4f(Location(name), c.r, c.g, c.b, c.a); }
  void Set(const char* name, const engine::Matrix4x4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, &m.m[0][0]);
  }

 private:
  // Looked up by the caller's text as it stands: a name longer than a short string's room would
  // otherwise be copied into a key on every draw.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint, NameHash, std::equal_to<>> locations_;
};

}  // namespace app
