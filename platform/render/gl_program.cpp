/*
 * Compiles a vertex and a fragment source and links them into a GL program that the GlProgram owns
 * and deletes. build() replaces the held program only after the new one has linked, so a failed
 * build leaves the earlier one usable. A current GL context is needed throughout.
 */
#include "platform/render/gl_program.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace sky::render {
namespace {

// Returns 0 with error set and the shader already deleted; otherwise the caller must delete the
// result.
GLuint compile(GLenum type, const char* source, std::string& error) {
  const GLuint s = glCreateShader(type);
#ifdef __EMSCRIPTEN__
  // WebGL2 speaks GLSL ES 3.00. Our 3.30 sources keep to what it has, so only the version
  // line changes, plus the default precisions that ES asks for.
  std::string_view body(source);
  if (body.starts_with("#version")) body.remove_prefix(std::min(body.find('\n'), body.size()));
  // The last line needs no newline: the body still starts with the one that ended its version
  // line.
  const std::string es = "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         "precision highp sampler2D;\nprecision highp sampler2DShadow;" + std::string(body);
  const char* esSource = es.c_str();
  glShaderSource(s, 1, &esSource, nullptr);
#else
  glShaderSource(s, 1, &source, nullptr);
#endif
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok == GL_FALSE) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zero byte, so an empty log still reads as a terminated string.
    std::vector<char> text(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetShaderInfoLog(s, static_cast<GLsizei>(text.size()), nullptr, text.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + text.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (vs == 0) return false;
  const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL only marks attached shaders for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (ok == GL_FALSE) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<size_t>(len > 0 ? len : 1), '\0');
    glGetProgramInfoLog(p, static_cast<GLsizei>(text.size()), nullptr, text.data());
    error = std::string("shader link: ") + text.data();
    glDeleteProgram(p);
    return false;
  }
  if (program_ != 0) glDeleteProgram(program_);
  program_ = p;
  return true;
}

// Gives -1 for a name that is not an active uniform. Locations belong to one linked program, so
// look them up again after build().
int GlProgram::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

void GlProgram::use() const { glUseProgram(program_); }

}  // namespace sky::render
