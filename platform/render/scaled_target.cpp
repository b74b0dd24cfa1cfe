/*
 * Keeps an offscreen colour and depth target at a share of the window's size and stretches its
 * picture over the window. A frame calls bind, draws, then calls present, which goes back to the
 * framebuffer that bind found. The GL objects are kept between frames and rebuilt when the scaled
 * size changes. If bind returns false nothing was redirected, and the caller draws straight to its
 * own framebuffer without calling present.
 */
#include "platform/render/scaled_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/render/screen_quad.h"

namespace sky::render {
namespace {

// Over the window an axis-aligned rect of plain texture reads: the software rasteriser's
// fast path copies it.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uView;
out vec4 fragColor;
void main() { fragColor = texture(uView, vUv); }
)";

}  // namespace

// Deletes GL objects, so the context must still be current. The vertex array doesn't depend on the
// size and therefore isn't part of release.
ScaledTarget::~ScaledTarget() {
  release();
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool ScaledTarget::init(std::string& error) {
  if (!program_.build(kScreenQuadVertex, kFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  return true;
}

// Zeroing the names makes a second call harmless and tells bind to build again.
void ScaledTarget::release() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = texture_ = depth_ = 0;
  width_ = height_ = 0;
}

// A 1280x720 window at 0.65 gives 832x468. A scale that isn't finite counts as full size, and the
// result is at least 1, since an attachment with a zero side would leave the framebuffer
// incomplete.
int ScaledTarget::scaledSide(int side, float scale) {
  const float s = std::isfinite(scale) ? std::clamp(scale, 0.0f, 1.0f) : 1.0f;
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(std::max(side, 1)) * s)));
}

bool ScaledTarget::bind(int windowWidth, int windowHeight, float scale) {
  // Once a build has failed, no later frame tries again.
  if (broken_) return false;
  const int w = scaledSide(windowWidth, scale), h = scaledSide(windowHeight, scale);
  // Must be read before the rebuild below changes the binding; both the failure path and present
  // return to it.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous_);
  if (framebuffer_ == 0 || w != width_ || h != height_) {
    release();
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &depth_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setStretchFiltering();
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
      release();
      broken_ = true;
      return false;
    }
    // Recorded only once the framebuffer is complete, so width_ and height_ describe a usable
    // target.
    width_ = w;
    height_ = h;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

void ScaledTarget::present(int windowWidth, int windowHeight) {
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
  // The viewport doesn't follow the framebuffer binding, so it is set for the window again. Depth
  // test, culling and blending would let the rect be dropped or mixed with what lies below; they
  // stay off afterwards.
  glViewport(0, 0, windowWidth, windowHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  program_.use();
  glUniform1i(program_.uniform("uView"), 0);
  drawStretched(vao_, texture_);
}

}  // namespace sky::render
