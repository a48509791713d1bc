/*
 * Compiles two shader stages, links them and swaps the result in only once everything has
 * succeeded, so a failed Build leaves the earlier program and its cached locations in place.
 * Location then asks GL for a uniform name once per program. The glUniform calls behind Set write
 * to the program in use, so Use must come before them.
 */
#include "render/GlProgram.h"

#include <vector>

namespace app {

namespace {
GLuint Compile(GLenum stage, std::string_view source, std::string_view defines,
               std::string& error) {
  // The sources start with their version line; defines must follow it.
  std::string text(source);
  // For a first line of "#version 330" the newline is at 12 and the defines go in at 13.
  size_t eol = text.find('\n');
  text.insert(eol == std::string::npos ? text.size() : eol + 1, std::string(defines));
  GLuint shader = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
    // A length of zero still gets one zero byte, so log.data() is a valid empty string.
    std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
    glGetShaderInfoLog(shader, len, nullptr, log.data());
    error =
        std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(std::string_view vertex, std::string_view fragment, std::string_view defines,
                      std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, defines, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, defines, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("link: ") + log;
    glDeleteProgram(program);
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = program;
  // Another link may number the uniforms differently.
  locations_.clear();
  return true;
}

GLint GlProgram::Location(const char* name) {
  auto it = locations_.find(std::string_view(name));
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, name);
  // The -1 of an absent uniform is cached too; glUniform calls ignore that location.
  locations_.emplace(name, loc);
  return loc;
}

}  // namespace app
