#include "platform/render/mesh_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/render/frustum.h"

namespace sky::render {
namespace {

// Cut the plane into cells only along sides longer than this (metres): a 300 m street needs its
// fog worked out along its length, a 4 m road marking needs one cell.
constexpr float kLongPlaneSide = 40.0f;

constexpr size_t kInstanceFloats = 16 + 4 + 4;  // model matrix, colour, emissive
constexpr GLsizei kInstanceStride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));

// Light and fog per vertex: on llvmpipe the pixels are the cost, and our flat-sided shapes
// lose nothing (a box face has one normal; fog changes slowly across a face).
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec3 vColor;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Rotation times inverse scale: the normal matrix of a rotation-scale model, without an inverse.
  mat3 m = mat3(model);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 lit = iColor.rgb * (uAmbient + uLightColor * diffuse) + iEmissive.rgb;
  float distance = length(world.xyz - uCamera);
  float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  vColor = mix(lit, uFogColor, fog * iEmissive.a);
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// One triangle that covers the screen. The view ray is linear in screen position
// (forward + x * right + y * up, scaled by the field of view), so the vertices carry it and
// each pixel only normalises and picks a colour: llvmpipe pays per pixel, not per vertex.
const char* kSkyVertex = R"(#version 330 core
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vRay = uForward + p.x * uRight + p.y * uUp;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
  float y = vRay.y * inversesqrt(dot(vRay, vRay));
  vec3 c = y >= 0.0 ? mix(uHorizon, uTop, sqrt(y)) : mix(uHorizon, uGround, clamp(-y * 6.0, 0.0, 1.0));
  fragColor = vec4(c, 1.0);
}
)";

void setColor(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace

MeshRenderer::~MeshRenderer() {
  for (ShapeMesh& s : shapes_) {
    if (s.vao != 0) glDeleteVertexArrays(1, &s.vao);
    if (s.vbo != 0) glDeleteBuffers(1, &s.vbo);
    if (s.ebo != 0) glDeleteBuffers(1, &s.ebo);
  }
  if (instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
  if (skyVao_ != 0) glDeleteVertexArrays(1, &skyVao_);
}

bool MeshRenderer::init(std::string& error) {
  if (!meshProgram_.build(kMeshVertex, kMeshFragment, error)) return false;
  if (!skyProgram_.build(kSkyVertex, kSkyFragment, error)) return false;
  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &skyVao_);
  for (size_t i = 0; i < shapes_.size(); ++i) {
    const MeshData data = i == kPlaneLong ? buildPlane(10, 1)
                          : i == kPlaneDeep ? buildPlane(1, 10)
                          : i == kPlaneSmall ? buildPlane(1, 1)
                                             : buildShape(static_cast<Shape>(i));
    ShapeMesh& s = shapes_[i];
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vbo);
    glGenBuffers(1, &s.ebo);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, nx)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    s.indexCount = static_cast<int>(data.indices.size());
    for (const MeshVertex& v : data.vertices) {
      s.boundingRadius = std::max(s.boundingRadius, glm::length(glm::vec3(v.px, v.py, v.pz)));
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint a = 2; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
  }
  glBindVertexArray(0);
  return true;
}

// GL 3.3 has no base-instance draw, so each shape's run of the shared instance buffer is
// reached by pointing the instance attributes at its first record.
void MeshRenderer::bindInstanceAttributes(size_t firstInstance) const {
  const size_t base = firstInstance * static_cast<size_t>(kInstanceStride);
  for (GLuint a = 0; a < 6; ++a) {
    glVertexAttribPointer(2 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                          reinterpret_cast<const void*>(base + size_t{a} * 4 * sizeof(float)));
  }
}

void MeshRenderer::draw(const FrameScene& scene, int width, int height) {
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  glViewport(0, 0, width, height);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  lastInstances_ = drawView(scene, scene.camera, aspect);
  // An inset clears only its own rect's depth: the scissor keeps the clear inside it.
  for (const InsetView& inset : scene.insets) {
    const int x = std::clamp(inset.x, 0, width), y = std::clamp(height - inset.y - inset.height, 0, height);
    const int w = std::min(inset.width, width - x), h = std::min(inset.height, height - y);
    if (w <= 0 || h <= 0) continue;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawView(scene, inset.camera, static_cast<float>(w) / static_cast<float>(h));
    glDisable(GL_SCISSOR_TEST);
  }
  glViewport(0, 0, width, height);
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
}

size_t MeshRenderer::drawView(const FrameScene& scene, const CameraView& camera, float aspect) {
  const glm::mat4 viewProjection = projectionMatrix(camera, aspect) * viewMatrix(camera);
  // No colour clear: the sky, drawn last, fills every pixel the meshes left.
  drawMeshes(scene, camera, viewProjection);
  drawSky(scene, camera, aspect);
  return order_.size();
}

size_t MeshRenderer::gatherVisible(const FrameScene& scene, const CameraView& camera,
                                   const glm::mat4& viewProjection) {
  // Only what can be on screen, grouped by shape and, inside a shape, nearest first: llvmpipe
  // tests depth before shading, so hidden walls behind near ones cost little. Ties keep scene
  // order, so equal scenes draw identically.
  const Frustum frustum = Frustum::fromViewProjection(viewProjection);
  const size_t count = scene.meshes.size();
  order_.clear();
  distance_.resize(count);
  meshOf_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const MeshInstance& m = scene.meshes[i];
    if (static_cast<size_t>(m.shape) >= static_cast<size_t>(Shape::Count)) continue;
    const glm::vec3 centre(m.model[3]);
    const float sx = glm::length(glm::vec3(m.model[0])), sy = glm::length(glm::vec3(m.model[1])),
                sz = glm::length(glm::vec3(m.model[2]));
    size_t mesh = static_cast<size_t>(m.shape);
    if (m.shape == Shape::Plane) {
      const bool longX = sx * 10.0f > kLongPlaneSide, longZ = sz * 10.0f > kLongPlaneSide;
      mesh = longX && longZ ? mesh : longX ? kPlaneLong : longZ ? kPlaneDeep : kPlaneSmall;
    }
    if (!frustum.intersectsSphere(centre, shapes_[mesh].boundingRadius * std::max({sx, sy, sz}))) continue;
    order_.push_back(i);
    meshOf_[i] = mesh;
    const glm::vec3 d = centre - camera.position;
    distance_[i] = glm::dot(d, d);
  }
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    if (meshOf_[a] != meshOf_[b]) return meshOf_[a] < meshOf_[b];
    return distance_[a] < distance_[b];
  });
  return order_.size();
}

void MeshRenderer::drawMeshes(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection) {
  gatherVisible(scene, camera, viewProjection);
  if (order_.empty()) return;
  staging_.resize(order_.size() * kInstanceFloats);
  float* out = staging_.data();
  for (size_t idx : order_) {
    const MeshInstance& m = scene.meshes[idx];
    const float* mm = glm::value_ptr(m.model);
    out = std::copy(mm, mm + 16, out);
    *out++ = m.color.r; *out++ = m.color.g; *out++ = m.color.b; *out++ = m.color.a;
    *out++ = m.emissive.r; *out++ = m.emissive.g; *out++ = m.emissive.b; *out++ = m.emissive.a;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto bytes = static_cast<GLsizeiptr>(staging_.size() * sizeof(float));
  if (order_.size() > instanceCapacity_) {
    instanceCapacity_ = std::max(order_.size(), instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * kInstanceFloats * sizeof(float)),
                 nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staging_.data());

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our meshes wind clockwise seen from outside (left-handed)

  const Environment& env = scene.environment;
  meshProgram_.use();
  glUniformMatrix4fv(meshProgram_.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  const Vec3 light = glm::length(env.lightDirection) > 0.0f ? glm::normalize(env.lightDirection)
                                                            : Vec3{0.0f, -1.0f, 0.0f};
  glUniform3f(meshProgram_.uniform("uLightDirection"), light.x, light.y, light.z);
  setColor(meshProgram_.uniform("uLightColor"), env.lightColor);
  setColor(meshProgram_.uniform("uAmbient"), env.ambient);
  setColor(meshProgram_.uniform("uFogColor"), env.skyHorizon);
  glUniform3f(meshProgram_.uniform("uCamera"), camera.position.x, camera.position.y, camera.position.z);
  glUniform2f(meshProgram_.uniform("uFog"), env.fogStart, env.fogEnd);

  size_t first = 0;
  while (first < order_.size()) {
    const size_t mesh = meshOf_[order_[first]];
    size_t last = first;
    while (last < order_.size() && meshOf_[order_[last]] == mesh) ++last;
    const ShapeMesh& s = shapes_[mesh];
    glBindVertexArray(s.vao);
    bindInstanceAttributes(first);
    glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(last - first));
    first = last;
  }
  glDisable(GL_CULL_FACE);
}

void MeshRenderer::drawSky(const FrameScene& scene, const CameraView& camera, float aspect) {
  // At the far plane and depth-tested, so only the pixels no mesh covered pay for the sky.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  skyProgram_.use();
  const glm::mat3 r = glm::mat3_cast(glm::normalize(camera.rotation));
  const float t = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const glm::vec3 right = r[0] * (t * aspect), up = r[1] * t, forward = r[2];
  glUniform3f(skyProgram_.uniform("uForward"), forward.x, forward.y, forward.z);
  glUniform3f(skyProgram_.uniform("uRight"), right.x, right.y, right.z);
  glUniform3f(skyProgram_.uniform("uUp"), up.x, up.y, up.z);
  const Environment& env = scene.environment;
  setColor(skyProgram_.uniform("uTop"), env.skyTop);
  setColor(skyProgram_.uniform("uHorizon"), env.skyHorizon);
  setColor(skyProgram_.uniform("uGround"), env.ground);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace sky::render
