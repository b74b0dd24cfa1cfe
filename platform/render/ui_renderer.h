#pragma once
// Draws UI primitives over the 3D frame in tree order, batched while the kind of primitive
// (flat rect or triangle, disc, rounded rect, text of one atlas) stays the same. Rects, discs
// and rounded rects turn by their primitive's angle.
// Needs a current OpenGL 3.3 core context.
#include <string>
#include <vector>

#include "platform/render/font_atlas.h"
#include "platform/render/gl_program.h"
#include "platform/render/ui_draw_list.h"

namespace sky::render {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Loads the font too; false with a line when the shaders or the font fail.
  bool init(const std::string& fontPath, std::string& error);
  void draw(const std::vector<UiPrimitive>& prims, int width, int height);
  FontAtlas& fonts() { return fonts_; }
  // Why the fallback font is in use; empty when the chosen font loaded.
  const std::string& fontNotice() const { return fontNotice_; }

 private:
  // shape: a rounded rect's half width and height, radius and soft edge (pixels).
  struct Vertex { float x, y, u, v, r, g, b, a, hw = 0, hh = 0, radius = 0, blur = 0; };
  enum { kFlat, kText, kDisc, kRound, kPrograms };
  void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c);
  void turnedQuad(const UiPrimitive& p);
  void triangle(const UiPrimitive& p);
  void roundRect(const UiPrimitive& p);
  void flush();
  void useBatch(int program, unsigned texture);
  unsigned textureFor(BakedFont& font);
  void addText(const UiPrimitive& p);

  GlProgram programs_[kPrograms];
  int screenUniform_[kPrograms] = {-1, -1, -1, -1};
  int textureUniform_ = -1;
  FontAtlas fonts_;
  std::string fontNotice_;
  unsigned vao_ = 0, vbo_ = 0;
  int batchProgram_ = kFlat;
  unsigned batchTexture_ = 0;
  float screenW_ = 1.0f, screenH_ = 1.0f;
  std::vector<Vertex> batch_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace sky::render
