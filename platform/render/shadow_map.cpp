#include "platform/render/shadow_map.h"

#include <epoxy/gl.h>

#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky::render {

glm::mat4 sunViewProjection(const CameraView& camera, const Vec3& lightDirection, float radius, int mapSize) {
  const Vec3 light = glm::length(lightDirection) > 0.0f ? glm::normalize(lightDirection) : Vec3{0.0f, -1.0f, 0.0f};
  // Ahead of the camera on the ground, but never so far that the bus under it falls out.
  const Vec3 forward = glm::mat3_cast(glm::normalize(camera.rotation))[2];
  Vec3 flat{forward.x, 0.0f, forward.z};
  flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : Vec3{0.0f};
  const Vec3 centre{camera.position.x + flat.x * radius * 0.5f, 0.0f, camera.position.z + flat.z * radius * 0.5f};
  // The sun sits far enough back that the tallest tower and the flying bus are in front of it.
  const float depth = radius * 4.0f;
  const Vec3 up = std::abs(light.y) > 0.99f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{0.0f, 1.0f, 0.0f};
  const glm::mat4 view = glm::lookAtLH(centre - light * (depth * 0.5f), centre, up);
  glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, depth);
  // Snap the world's origin to a texel: the whole square then moves in texel steps.
  const glm::vec4 origin = projection * view * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  const float half = static_cast<float>(mapSize) * 0.5f;
  const glm::vec2 texel = glm::vec2(origin) * half;
  const glm::vec2 shift = (glm::round(texel) - texel) / half;
  projection[3][0] += shift.x;
  projection[3][1] += shift.y;
  return projection * view;
}

ShadowMap::~ShadowMap() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool ShadowMap::init(int size, std::string& error) {
  size_ = size;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a compared depth texture: each read is a 2x2 percentage-closer filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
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
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace sky::render
