#pragma once
// A linked GLSL program from vertex and fragment source, and the uniform look-ups on it.
// Needs a current OpenGL 3.3 core context.
#include <string>

namespace sky::render {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // False with the compiler's or linker's message in `error`.
  bool build(const char* vertexSource, const char* fragmentSource, std::string& error);
  unsigned id() const { return program_; }
  int uniform(const char* name) const;
  void use() const;

 private:
  unsigned program_ = 0;
};

}  // namespace sky::render
