/*
 * Keeps a copy of the framebuffer in a texture and blends it over later frames with falling
 * opacity. keepFrame takes the copy, start uses it up to begin a fade, and draw advances the clock
 * and paints until the opacity reaches 0. While no fade is running draw returns at once.
 */
#include "platform/render/ui_transition.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/screen_quad.h"

namespace sky::render {
namespace {

const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uFrame;
uniform float uOpacity;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uFrame, vUv).rgb, uOpacity); }
)";

}  // namespace

float UiTransition::opacityAt(float elapsed) {
  // Written as a negation so that NaN also counts as the start.
  if (!(elapsed > 0.0f)) return 1.0f;
  const float t = std::min(elapsed / kFadeSeconds, 1.0f);
  // After 0.05 of 0.2 seconds t is 0.25, and the opacity 1 - 0.0625 * 2.5, about 0.84.
  return 1.0f - t * t * (3.0f - 2.0f * t);  // eased at both ends
}

UiTransition::~UiTransition() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool UiTransition::init(std::string& error) {
  if (!program_.build(kScreenQuadVertex, kFragment, error)) return false;
  opacityUniform_ = program_.uniform("uOpacity");
  glGenVertexArrays(1, &vao_);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  setStretchFiltering();
  return true;
}

void UiTransition::keepFrame(int width, int height) {
  if (texture_ == 0 || width <= 0 || height <= 0) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Unsized RGB: what a WebGL canvas without alpha can be copied into.
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, width, height, 0);
  keptW_ = width;
  keptH_ = height;
  kept_ = true;
}

void UiTransition::start() {
  if (!kept_) return;
  // One kept frame serves one fade: a second start without a new keepFrame does nothing.
  kept_ = false;
  elapsed_ = 0.0f;
  opacity_ = 1.0f;
}

void UiTransition::draw(float dt, int width, int height) {
  if (opacity_ <= 0.0f) return;
  // A negative step counts as zero, so the fade never runs backwards.
  elapsed_ += std::max(dt, 0.0f);
  opacity_ = opacityAt(elapsed_);
  // A resize since the frame was kept would stretch it: the fade ends instead.
  if (opacity_ <= 0.0f || width != keptW_ || height != keptH_) {
    opacity_ = 0.0f;
    return;
  }
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniform1f(opacityUniform_, opacity_);
  glUniform1i(program_.uniform("uFrame"), 0);
  drawStretched(vao_, texture_);
  glDisable(GL_BLEND);
}

}  // namespace sky::render
