/*
 * Computes the sun's view and projection for a square of ground near the camera, and owns the
 * depth texture and framebuffer drawn with them. The free functions build on one another: a
 * centre, a view anchored there, then a projection snapped to a texel grid. ShadowMap must be
 * initialised before use; a frame then either clears it with bindTarget, or fills it with copyFrom
 * and goes on drawing through bindTargetKept.
 */
#include "platform/render/shadow_map.h"

#include <epoxy/gl.h>

#include <cmath>

#include <glm/common.hpp>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky::render {

namespace {

Vec3 unitLight(const Vec3& lightDirection) {
  // Normalising a zero vector would give NaN, so a missing direction becomes straight down.
  return glm::length(lightDirection) > 0.0f ? glm::normalize(lightDirection) : Vec3{0.0f, -1.0f, 0.0f};
}

// The square's centre in the sun's view, moved to the grid: the world's origin on a texel corner.
glm::vec2 snappedCentre(const glm::mat4& view, const Vec3& centre, float radius, int mapSize) {
  const float texel = 2.0f * radius / static_cast<float>(mapSize);
  const glm::vec2 origin(view * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  const glm::vec2 c(view * glm::vec4(centre, 1.0f));
  // Offsets are measured from the world's origin as this view sees it, so the grid holds still
  // when the view's anchor moves. With radius 60 and 1024 texels a texel is about 0.117 m: an
  // offset of 1 m is 8.53 texels, rounds to 9 and becomes 1.055 m.
  return origin + glm::round((c - origin) / texel) * texel;
}

}  // namespace

Vec3 shadowCentre(const CameraView& camera, float radius) {
  // Column 2 is the rotated z axis, which is forward in this left-handed space.
  const Vec3 forward = glm::mat3_cast(glm::normalize(camera.rotation))[2];
  Vec3 flat{forward.x, 0.0f, forward.z};
  // A camera looking straight up or down has no heading; the square then centres right below it.
  flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vec3{0.0f};
  // Half a radius ahead: at radius 60 the centre is 30 m in front, which leaves the ground under
  // the camera inside.
  return {camera.position.x + flat.x * radius * 0.5f, 0.0f, camera.position.z + flat.z * radius * 0.5f};
}

glm::mat4 sunView(const Vec3& anchor, const Vec3& lightDirection) {
  const Vec3 light = unitLight(lightDirection);
  // Within about 8 degrees of vertical, y is nearly parallel to the light and the look-at basis
  // would degenerate, so z serves as up.
  const Vec3 up = std::abs(light.y) > 0.99f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{0.0f, 1.0f, 0.0f};
  // The eye stands half the depth back, which puts the anchor midway between the planes at 0 and
  // kSunDepth.
  return glm::lookAtLH(anchor - light * (kSunDepth * 0.5f), anchor, up);
}

glm::mat4 sunProjection(const glm::mat4& view, const Vec3& centre, float radius, int mapSize) {
  const glm::vec2 c = snappedCentre(view, centre, radius, mapSize);
  return glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius, 0.0f, kSunDepth);
}

glm::ivec2 sunSquareCorner(const glm::mat4& view, const Vec3& centre, float radius, int mapSize) {
  const float texel = 2.0f * radius / static_cast<float>(mapSize);
  const glm::vec2 origin(view * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
  const glm::vec2 corner = snappedCentre(view, centre, radius, mapSize) - glm::vec2(radius);
  // Rounding only removes float error when mapSize is even. Corners taken with the same view and
  // texel size can be subtracted to place one square in another: 1024 texels centred in 2048 start
  // at 512.
  return glm::ivec2(glm::round((corner - origin) / texel));
}

glm::mat4 sunViewProjection(const CameraView& camera, const Vec3& lightDirection, float radius, int mapSize) {
  const Vec3 centre = shadowCentre(camera, radius);
  const glm::mat4 view = sunView(centre, lightDirection);
  return sunProjection(view, centre, radius, mapSize) * view;
}

ShadowMap::~ShadowMap() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

// On failure the texture and framebuffer stay owned, and the destructor frees them.
bool ShadowMap::init(int size, std::string& error) {
  size_ = size;
#ifndef __EMSCRIPTEN__
  copiesImages_ = epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image");
#endif
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Storage only: the texels are undefined until a clear or a copy fills them.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a compared depth texture: each read is a 2x2 percentage-closer filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns the comparison's result, not the depth: 1 where the tested depth is no
  // farther than the stored one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so both draw and read buffers are switched off; otherwise a
  // desktop driver may report the framebuffer incomplete.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    error = "shadow map: the depth framebuffer is incomplete (status " + std::to_string(status) + ")";
    return false;
  }
  return true;
}

void ShadowMap::bindTarget() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  // glClear obeys the depth mask, so writing has to be on before the clear.
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
}

// The square from corner to corner + size_ has to lie within `wider`, and both maps need the same
// texel size for the copy to line up.
void ShadowMap::copyFrom(const ShadowMap& wider, glm::ivec2 corner) const {
  if (copiesImages_) {  // never on the web, which has no such copy
#ifndef __EMSCRIPTEN__
    glCopyImageSubData(wider.texture_, GL_TEXTURE_2D, 0, corner.x, corner.y, 0, texture_, GL_TEXTURE_2D, 0, 0, 0, 0,
                       size_, size_, 1);
    return;
#endif
  }
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, wider.framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  // Same format, same size, no filter: the texels as they are.
  glBlitFramebuffer(corner.x, corner.y, corner.x + size_, corner.y + size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT,
                    GL_NEAREST);
  // This sets the read binding as well as the draw one to the framebuffer that was bound for
  // drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

// Skips the clear so that the depths copyFrom put there survive and moving casters are added to
// them.
void ShadowMap::bindTargetKept() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
}

}  // namespace sky::render
