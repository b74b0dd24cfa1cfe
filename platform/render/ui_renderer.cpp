/*
 * Turns a list of UI primitives into coloured triangles in pixel coordinates and paints them in
 * list order, later ones over earlier ones. init builds the four shader programs, loads the font
 * and describes the vertex layout; it has to succeed before draw is called. draw sets the GL state
 * and walks the list, and the shape methods append vertices to batch_. useBatch sends the pending
 * vertices out through flush whenever the program or texture changes. The GL objects are freed in
 * the destructor, so the context has to be current there too.
 */
#include "platform/render/ui_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sky::render {
namespace {

// Positions arrive in pixels with the origin at the top left, while clip space has y pointing up,
// hence the flipped y. On an 800 by 600 screen the point (200, 150) becomes (-0.5, 0.5).
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One program per kind, so each pixel runs only its own work: llvmpipe runs both sides of a
// branch on a varying, and a full-screen dim would pay for the text and disc paths too.
const char* kFlatFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// The atlas has one channel, the glyph's coverage, which scales only the alpha. The colour stays
// unmultiplied, as the blend function set in draw expects.
const char* kTextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r); }
)";

// d is 0 at the centre and 1 on the rim, so the quad's corners, at about 1.41, come out
// transparent. fwidth(d) is the change of d from one pixel to the next, which keeps the soft rim
// about 1.5 pixels wide at any size. A rect that is not square gives an ellipse.
const char* kDiscFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vUv * 2.0 - 1.0);
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(1.0 - fwidth(d) * 1.5, 1.0, d)));
}
)";

// A rounded rect by its distance field: vUv is the pixel's offset from the centre, vShape its
// half size, corner radius and soft edge (0: a one-pixel antialiased edge).
const char* kRoundFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
out vec4 fragColor;
void main() {
  vec2 q = abs(vUv) - vShape.xy + vec2(vShape.z);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
  float w = max(vShape.w, 0.5);
  fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(-w, w, d)));
}
)";

// Uploads one byte per pixel, rows tightly packed, and leaves the new texture bound.
unsigned makeTexture(int w, int h, const uint8_t* data) {
  unsigned t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // By default GL takes rows to start at multiples of four bytes: a 510 pixel wide atlas would be
  // read as 512 bytes per row and come out skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, data);
  // There are no mipmaps, and the default minifying filter wants them: without this line the
  // texture would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

}  // namespace

UiRenderer::~UiRenderer() {
  // textureFor creates these textures and stores their names on the baked fonts; 0 marks a size
  // that was never drawn.
  for (const auto& [size, font] : fonts_.baked()) {
    if (font->texture != 0) glDeleteTextures(1, &font->texture);
  }
  if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

// Stops at the first failure. The vertex array and buffer come last, so vao_ and vbo_ are still 0
// when a shader or the font fails.
bool UiRenderer::init(const std::string& fontPath, std::string& error) {
  if (!programs_[kFlat].build(kVertex, kFlatFragment, error)) return false;
  if (!programs_[kText].build(kVertex, kTextFragment, error)) return false;
  if (!programs_[kDisc].build(kVertex, kDiscFragment, error)) return false;
  if (!programs_[kRound].build(kVertex, kRoundFragment, error)) return false;
  // Uniforms belong to their program, so the same name has to be looked up in each of the four.
  for (int i = 0; i < kPrograms; ++i) screenUniform_[i] = programs_[i].uniform("uScreen");
  textureUniform_ = programs_[kText].uniform("uTexture");
  if (!fonts_.loadOrFallBack(fontPath, error, fontNotice_)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array remembers the attribute setup below together with the buffer bound at that
  // moment, so draw only has to bind it again.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  // The attribute numbers match the layout locations in kVertex. Each pointer names the first
  // float of a group, so x y, u v, r g b a and hw hh radius blur must stay adjacent and in this
  // order in Vertex.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, hw)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c) {
  const Vertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a},
      cc{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, d{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
  // Two triangles share the diagonal from top left to bottom right. There is no index buffer, so a
  // quad costs six vertices.
  batch_.insert(batch_.end(), {a, b, cc, a, cc, d});
}

void UiRenderer::turnedQuad(const UiPrimitive& p) {
  Vec2 c[4];
  // The corners are used in the order top left, top right, bottom right, bottom left of the
  // unturned rect. Their uv values stay with them, so a disc's shader works the same at any angle.
  cornersOf(p, c);
  const Color& k = p.color;
  const Vertex a{c[0].x, c[0].y, 0, 0, k.r, k.g, k.b, k.a}, b{c[1].x, c[1].y, 1, 0, k.r, k.g, k.b, k.a},
      cc{c[2].x, c[2].y, 1, 1, k.r, k.g, k.b, k.a}, d{c[3].x, c[3].y, 0, 1, k.r, k.g, k.b, k.a};
  batch_.insert(batch_.end(), {a, b, cc, a, cc, d});
}

void UiRenderer::triangle(const UiPrimitive& p) {
  // The apex at the middle of the rect's top edge, the base along its bottom edge.
  Vec2 c[4];
  cornersOf(p, c);
  // The midpoint is taken between corners that are already turned, so the apex turns with the
  // rect. The uv values stay 0, as the flat program does not read them.
  const Vec2 apex = (c[0] + c[1]) * 0.5f;
  const Color& k = p.color;
  batch_.insert(batch_.end(), {Vertex{apex.x, apex.y, 0, 0, k.r, k.g, k.b, k.a},
                               Vertex{c[2].x, c[2].y, 0, 0, k.r, k.g, k.b, k.a},
                               Vertex{c[3].x, c[3].y, 0, 0, k.r, k.g, k.b, k.a}});
}

void UiRenderer::roundRect(const UiPrimitive& p) {
  // The quad reaches past the shape by its soft edge, so the fade-out is not cut off.
  const float grow = p.blur + 1.0f;
  UiPrimitive outer = p;
  outer.rect = {p.rect.x - grow, p.rect.y - grow, p.rect.w + grow * 2.0f, p.rect.h + grow * 2.0f};
  Vec2 c[4];
  cornersOf(outer, c);
  // The shader needs the true half size, the quad the grown one. A 100 by 40 rect with blur 4
  // grows by 5: hw 50 and hh 20, ow 55 and oh 25.
  const float hw = p.rect.w * 0.5f, hh = p.rect.h * 0.5f, ow = hw + grow, oh = hh + grow;
  // A corner cannot be rounder than half the shorter side: radius 30 on a 100 by 40 rect becomes
  // 20.
  const float radius = std::min(p.radius, std::min(hw, hh));
  const Color& k = p.color;
  // The uv here are pixel offsets from the centre along the rect's own axes, not texture
  // coordinates. Interpolated over the quad they feed the distance field directly, turned or not.
  const Vertex a{c[0].x, c[0].y, -ow, -oh, k.r, k.g, k.b, k.a, hw, hh, radius, p.blur},
      b{c[1].x, c[1].y, ow, -oh, k.r, k.g, k.b, k.a, hw, hh, radius, p.blur},
      cc{c[2].x, c[2].y, ow, oh, k.r, k.g, k.b, k.a, hw, hh, radius, p.blur},
      d{c[3].x, c[3].y, -ow, oh, k.r, k.g, k.b, k.a, hw, hh, radius, p.blur};
  batch_.insert(batch_.end(), {a, b, cc, a, cc, d});
}

// Draws what batch_ holds with the program and texture it was collected for. It relies on draw
// having bound the vertex array and buffer, and leaves batch_ empty but with its capacity, ready
// for the next batch.
void UiRenderer::flush() {
  if (batch_.empty()) return;
  programs_[batchProgram_].use();
  glUniform2f(screenUniform_[batchProgram_], screenW_, screenH_);
  if (batchProgram_ == kText) {
    // Sampler 0 means texture unit 0, which draw has made active.
    glUniform1i(textureUniform_, 0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.size()));
  batch_.clear();
}

void UiRenderer::useBatch(int program, unsigned texture) {
  if (program == batchProgram_ && texture == batchTexture_) return;
  // The pending vertices must go out before the two fields change, or they would be drawn with the
  // wrong program. Batches are never reordered: rect, rect, text, rect makes three draw calls.
  flush();
  batchProgram_ = program;
  batchTexture_ = texture;
}

// Uploads an atlas on first use and keeps the name on the font, so later calls cost nothing. GL
// never hands out 0 as a texture name.
unsigned UiRenderer::textureFor(BakedFont& font) {
  if (font.texture == 0) font.texture = makeTexture(font.atlasWidth, font.atlasHeight, font.atlas.data());
  return font.texture;
}

void UiRenderer::addText(const UiPrimitive& p) {
  // Sizes are rounded to whole pixels, so 13.6 and 14.2 both use the font at 14.
  BakedFont& font = fonts_.at(static_cast<int>(std::lround(p.fontPx)));
  // A first upload binds the new texture before useBatch flushes the old batch; flush binds its
  // own texture again, so the old text still draws from its own atlas.
  useBatch(kText, textureFor(font));
  const float width = fonts_.measure(font, p.text);
  // align counts row by row through a three by three grid: 5 gives column 2 and row 1,
  // right-aligned and vertically centred.
  const int col = p.align % 3, row = p.align / 3;
  const float x = col == 0 ? p.rect.x : col == 1 ? p.rect.x + (p.rect.w - width) * 0.5f : p.rect.x + p.rect.w - width;
  const float lineH = font.ascent - font.descent;
  const float top = row == 0 ? p.rect.y : row == 1 ? p.rect.y + (p.rect.h - lineH) * 0.5f : p.rect.y + p.rect.h - lineH;
  // The vector is reused between texts to save allocations, so the previous text's quads have to
  // go first.
  glyphs_.clear();
  fonts_.layout(font, p.text, x, top + font.ascent, glyphs_);
  for (const GlyphQuad& g : glyphs_) quad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, p.color);
}

void UiRenderer::draw(const std::vector<UiPrimitive>& prims, int width, int height) {
  // An empty list returns before any GL state is touched.
  if (prims.empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  // With y flipped the quads run clockwise on screen, which GL takes for back faces by default.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  screenW_ = static_cast<float>(width);
  screenH_ = static_cast<float>(height);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  // The vertex array does not record this binding, and glBufferData in flush writes to whatever
  // buffer is bound here.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // batch_ is empty at this point, since each draw ends with a flush, so the fields can be set
  // without one.
  batchProgram_ = kFlat;
  batchTexture_ = 0;
  for (const UiPrimitive& p : prims) {
    if (p.color.a <= 0.0f) continue;  // nothing to see, and every covered pixel costs
    if (p.kind == UiPrimitive::Kind::Text) {
      addText(p);
      continue;
    }
    if (p.kind == UiPrimitive::Kind::RoundRect) {
      useBatch(kRound, 0);
      roundRect(p);
      continue;
    }
    useBatch(p.kind == UiPrimitive::Kind::Circle ? kDisc : kFlat, 0);
    const ScreenRect& r = p.rect;
    if (p.kind == UiPrimitive::Kind::Triangle) {
      triangle(p);
    } else if (p.angle == 0.0f) {
      // The uv from 0 to 1 matter only to discs; the flat program ignores them.
      quad(r.x, r.y, r.x + r.w, r.y + r.h, 0, 0, 1, 1, p.color);
    } else {
      turnedQuad(p);
    }
  }
  // The last batch has no later change of program to push it out.
  flush();
  glBindVertexArray(0);
  // Blending is switched off again, but the depth test and face culling stay disabled after the
  // return.
  glDisable(GL_BLEND);
}

}  // namespace sky::render
