#include "platform/render/mesh_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/render/frustum.h"
#include "platform/render/shadow_map.h"

namespace sky::render {
namespace {

// Cut the plane into cells only along sides longer than this (metres): a 300 m street needs its
// fog worked out along its length, a 4 m road marking needs one cell.
constexpr float kLongPlaneSide = 40.0f;

// Looks wider than this (bounding radius, metres) are backdrops such as the ground slab.
constexpr float kBackdropRadius = 150.0f;

// How far behind the nearest caster a face must lie to be shaded, in metres along the light.
constexpr float kDepthBias = 0.096f;

constexpr size_t kInstanceFloats = 16 + 4 + 4;  // model matrix, colour, emissive
constexpr GLsizei kInstanceStride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));

// Light and fog per vertex: on llvmpipe the pixels are the cost, and our flat-sided shapes
// lose nothing (a box face has one normal; fog changes slowly across a face). Only what
// changes inside a face is left to the pixels: the sun's shadow and the darkening at the feet
// of walls. The sources get "#version" and the quality's defines put in front.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmissive;
layout(location = 8) in vec4 aTint;  // the city's vertex colours, glow in w; white elsewhere
uniform mat4 uViewProjection;
uniform mat4 uSunViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCamera;
uniform vec2 uFog;
uniform float uNormalOffset;
// Few varyings: llvmpipe interpolates each one for every pixel.
out vec4 vLit;      // sky and ground light and the glow of emissive looks (and the sun, without
                    // shadows); the fog's share in w
out vec2 vWall;     // height above the ground, and how upright the face is
flat out float vAlpha;  // below 1: a see-through look (flat: nothing to interpolate)
#ifdef SHADOWS
out vec3 vSun;      // what the sun adds where nothing shades it
out vec3 vShadow;   // position in the shadow map, depth in z
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Rotation times inverse scale: the normal matrix of a rotation-scale model, without an inverse.
  mat3 m = mat3(model);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
  float diffuse = max(dot(n, -uLightDirection), 0.0);
  vec3 base = iColor.rgb * aTint.rgb;
  vec3 ambient = base * (mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) + aTint.w) + iEmissive.rgb;
  vec3 sun = base * uLightColor * diffuse;
  float distance = length(world.xyz - uCamera);
  // Emissive alpha: the share of the fog a look takes (beacons show through it).
  float fog = clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * iEmissive.a;
  vWall = vec2(world.y, 1.0 - abs(n.y));
  vAlpha = iColor.a;
#ifdef SHADOWS
  vLit = vec4(ambient, fog);
  vSun = sun;
  // Pushed out along the normal by about a texel, so a face does not shade itself.
  vShadow = (uSunViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
#else
  vLit = vec4(ambient + sun, fog);
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(
in vec4 vLit;
in vec2 vWall;
flat in float vAlpha;
uniform vec3 uFogColor;
#ifdef SHADOWS
in vec3 vSun;
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform float uDepthBias;
#endif
out vec4 fragColor;
void main() {
  vec3 lit = vLit.rgb;
#ifdef SHADOWS
  // One linear read of the compared map is a 2x2 filter. Shadows fade out towards the edge of
  // the square the map covers instead of stopping at a line. Faces turned from the sun skip
  // the read: they are whole blocks of pixels, which the software rasteriser then passes over.
  float edge = max(abs(vShadow.x - 0.5), abs(vShadow.y - 0.5)) * 2.0;
  float sun = 1.0;
  if (edge < 1.0 && vShadow.z < 1.0 && dot(vSun, vSun) > 0.0) {
    sun = mix(textureLod(uShadowMap, vec3(vShadow.xy, vShadow.z - uDepthBias), 0.0), 1.0, smoothstep(0.85, 1.0, edge));
  }
  lit += vSun * sun;
#endif
  // The bottom metre of a wall is up to a quarter darker: the ground's occlusion.
  float occlusion = 1.0 - 0.25 * vWall.y * (1.0 - smoothstep(0.0, 1.0, vWall.x));
  fragColor = vec4(mix(lit * occlusion, uFogColor, vLit.w), vAlpha);
}
)";

// Depth only, from the sun.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uSunViewProjection;
void main() {
  gl_Position = uSunViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

const char* kShadowFragment = R"(
void main() {}
)";

// One triangle that covers the screen. The view ray is linear in screen position
// (forward + x * right + y * up, scaled by the field of view), so the vertices carry it and
// each pixel only normalises and picks a colour: llvmpipe pays per pixel, not per vertex.
const char* kSkyVertex = R"(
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

// The dome: horizon to zenith, the fog's colour in a band at the horizon so far looks melt
// into it, a soft sun disc with a glow, and (high quality) a few flat clouds.
const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uFogColor;
uniform vec3 uGround;
uniform vec3 uToSun;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec3 d = vRay * inversesqrt(dot(vRay, vRay));
  float y = d.y;
  vec3 c = y >= 0.0 ? mix(mix(uFogColor, uHorizon, smoothstep(0.0, 0.12, y)), uTop, sqrt(y))
                    : mix(uFogColor, uGround, clamp(-y * 6.0, 0.0, 1.0));
#ifdef CLOUDS
  if (y > 0.03) {
    // Cloud layer on a plane above the city: two crossed waves make soft flat blobs.
    vec2 p = d.xz * (1.6 / y);
    float w = sin(p.x * 0.9 + sin(p.y * 0.7) * 1.7) * sin(p.y * 1.1 + sin(p.x * 0.5) * 2.1);
    float cover = smoothstep(0.45, 0.8, w) * smoothstep(0.03, 0.25, y);
    c = mix(c, vec3(1.0), cover * 0.8);
  }
#endif
  float s = max(dot(d, uToSun), 0.0);
  c += uSunColor * (smoothstep(0.9985, 0.9993, s) * 0.9 + pow(s, 48.0) * 0.3);
  fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

std::string withDefines(const char* body, bool shadows, bool clouds) {
  std::string s = "#version 330 core\n";
  if (shadows) s += "#define SHADOWS 1\n";
  if (clouds) s += "#define CLOUDS 1\n";
  return s + body;
}

bool translucent(const MeshInstance& m) { return m.color.a < 1.0f; }

// Looks that throw the sun's shadow: solid shapes that do not glow. Planes (ground, roads,
// markings) only receive; glowing looks (lamps, sparks, beacons) are light, not matter; a
// see-through look lets the light by; a backdrop (the ground's slab) has nothing below it to
// shade, and would fill the whole map.
bool castsShadow(const MeshInstance& m, float radius) {
  return m.shape != Shape::Plane && m.emissive.r + m.emissive.g + m.emissive.b <= 0.0f && !translucent(m) &&
         radius <= kBackdropRadius;
}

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
  for (int shadows = 0; shadows < 2; ++shadows) {
    if (!meshPrograms_[shadows].build(withDefines(kMeshVertex, shadows != 0, false).c_str(),
                                      withDefines(kMeshFragment, shadows != 0, false).c_str(), error) ||
        !skyPrograms_[shadows].build(withDefines(kSkyVertex, false, shadows != 0).c_str(),
                                     withDefines(kSkyFragment, false, shadows != 0).c_str(), error)) {
      return false;
    }
  }
  if (!shadowProgram_.build(withDefines(kShadowVertex, false, false).c_str(),
                            withDefines(kShadowFragment, false, false).c_str(), error)) {
    return false;
  }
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

bool MeshRenderer::shadowsReady() {
  if (stillMap_) return true;
  if (!shadowError_.empty()) return false;
  for (auto& slot : shadowMaps_) {
    auto map = std::make_unique<ShadowMap>();
    if (!map->init(kShadowMapSize, shadowError_)) return false;
    slot = std::move(map);
  }
  auto still = std::make_unique<ShadowMap>();
  if (!still->init(kShadowMapSize * kStillMapScale, shadowError_)) return false;
  stillMap_ = std::move(still);
  return true;
}

bool MeshRenderer::stillMapHolds(const FrameScene& scene, const Vec3& centre) const {
  if (!stillDrawn_ || stillCity_ != scene.city || stillLight_ != scene.environment.lightDirection ||
      stillSignature_ != stillSignature(scene)) {
    return false;
  }
  const glm::ivec2 corner = sunSquareCorner(stillView_, centre, kShadowRadius, kShadowMapSize) - stillCorner_;
  const int room = kShadowMapSize * (kStillMapScale - 1);
  return corner.x >= 0 && corner.y >= 0 && corner.x <= room && corner.y <= room;
}

// The city's casting chunks and the still looks, anchored at the square's centre now, from the sun.
void MeshRenderer::drawStillMap(const FrameScene& scene, const Vec3& centre) {
  const float radius = kShadowRadius * static_cast<float>(kStillMapScale);
  const int size = kShadowMapSize * kStillMapScale;
  stillView_ = sunView(centre, scene.environment.lightDirection);
  stillCorner_ = sunSquareCorner(stillView_, centre, radius, size);
  stillCity_ = scene.city;
  stillLight_ = scene.environment.lightDirection;
  stillSignature_ = stillSignature(scene);
  stillDrawn_ = true;
  const glm::mat4 sun = sunProjection(stillView_, centre, radius, size) * stillView_;
  gatherCasters(scene, sun, true, stillCasters_);
  uploadInstances(scene, stillCasters_, {});
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  stillMap_->bindTarget();
  beginShadowPass(sun);
  drawCasters(scene, stillCasters_, 0);
  city_.drawCasters(sun);
  endShadowPass(static_cast<GLuint>(target));
}

void MeshRenderer::beginShadowPass(const glm::mat4& sun) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The sun's side of a solid is culled: the map holds the far faces, so a lit face is never
  // compared with itself (no acne), and the slope offset covers thin looks.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  shadowProgram_.use();
  glUniformMatrix4fv(shadowProgram_.uniform("uSunViewProjection"), 1, GL_FALSE, glm::value_ptr(sun));
}

void MeshRenderer::endShadowPass(unsigned target) {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glDisable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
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
  const glm::mat4 viewProjection = projectionMatrix(scene.camera, aspect) * viewMatrix(scene.camera);
  const bool shadows = scene.quality == RenderQuality::High && shadowsReady();

  glDisable(GL_BLEND);
  city_.use(scene.city);
  glm::mat4 sun(1.0f);
  glm::ivec2 corner(0);
  if (shadows) {
    // This frame's square is a part of the still map's: the still casters come from there.
    const Vec3 centre = shadowCentre(scene.camera, kShadowRadius);
    if (!stillMapHolds(scene, centre)) drawStillMap(scene, centre);
    sun = sunProjection(stillView_, centre, kShadowRadius, kShadowMapSize) * stillView_;
    corner = sunSquareCorner(stillView_, centre, kShadowRadius, kShadowMapSize) - stillCorner_;
  }
  if (!shadows) {
    // Without the map nothing is kept for it: not the old city either.
    latestMap_ = -1;
    stillDrawn_ = false;
    stillCity_.reset();
  }
  // The square this frame reads: what cannot reach into it takes the program that reads no map.
  const Frustum readBox = Frustum::fromViewProjection(latestMap_ < 0 ? sun : mapSun_[static_cast<size_t>(latestMap_)]);
  lastInstances_ = gatherVisible(scene, scene.camera, viewProjection, shadows ? &readBox : nullptr);
  lastCasters_ = shadows ? gatherCasters(scene, sun, false, casters_) : 0;
  uploadInstances(scene, order_, casters_);
  // A frame reads the map the frame before drew, and draws the next one after its own meshes:
  // the software rasteriser then never waits for a map it is still filling. The shadows are a
  // frame behind the casters, which no one sees; only the first frame waits for its own map.
  if (shadows && latestMap_ < 0) {
    drawShadowMap(scene, sun, corner, 0);
    latestMap_ = 0;
  }
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  // No colour clear: the sky, drawn last, fills every pixel the meshes left.
  drawMeshes(scene, scene.camera, viewProjection, shadows ? &mapSun_[static_cast<size_t>(latestMap_)] : nullptr,
             shadows ? &readBox : nullptr);
  drawSky(scene, scene.camera, aspect);
  drawTranslucent(scene, scene.camera, viewProjection);
  if (shadows) {
    latestMap_ = 1 - latestMap_;
    drawShadowMap(scene, sun, corner, latestMap_);
  }
  drawInsets(scene, width, height);
  glViewport(0, 0, width, height);
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
}

// Each inset view (the landing aid) inside its own rect, over the main view: it clears only
// its rect's depth (the scissor keeps the clear inside it) and draws without shadows, which
// cost more than a view that small shows.
void MeshRenderer::drawInsets(const FrameScene& scene, int width, int height) {
  if (scene.insets.empty()) return;
  casters_.clear();
  for (const InsetView& inset : scene.insets) {
    const int x = std::clamp(inset.x, 0, width), y = std::clamp(height - inset.y - inset.height, 0, height);
    const int w = std::min(inset.width, width - x), h = std::min(inset.height, height - y);
    if (w <= 0 || h <= 0) continue;
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const glm::mat4 viewProjection = projectionMatrix(inset.camera, aspect) * viewMatrix(inset.camera);
    gatherVisible(scene, inset.camera, viewProjection, nullptr);
    uploadInstances(scene, order_, casters_);
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    drawMeshes(scene, inset.camera, viewProjection, nullptr, nullptr);
    drawSky(scene, inset.camera, aspect);
    drawTranslucent(scene, inset.camera, viewProjection);
    glDisable(GL_SCISSOR_TEST);
  }
}

size_t MeshRenderer::gatherVisible(const FrameScene& scene, const CameraView& camera,
                                   const glm::mat4& viewProjection, const Frustum* readBox) {
  // Only what can be on screen, grouped by shape and, inside a shape, nearest first: llvmpipe
  // tests depth before shading, so hidden walls behind near ones cost little. Ties keep scene
  // order, so equal scenes draw identically. See-through looks go last, farthest first, as
  // each blends over what is behind it.
  const Frustum frustum = Frustum::fromViewProjection(viewProjection);
  const size_t count = scene.meshes.size();
  order_.clear();
  distance_.resize(count);
  meshOf_.resize(count);
  backdrop_.resize(count);
  shaded_.resize(count);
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
    const float radius = shapes_[mesh].boundingRadius * std::max({sx, sy, sz});
    if (!frustum.intersectsSphere(centre, radius)) continue;
    backdrop_[i] = radius > kBackdropRadius;
    shaded_[i] = readBox != nullptr && !translucent(m) && readBox->intersectsSphere(centre, radius);
    order_.push_back(i);
    meshOf_[i] = mesh;
    const glm::vec3 d = centre - camera.position;
    distance_[i] = glm::dot(d, d);
  }
  // Backdrops (the ground) go after everything else: they hide nothing.
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    const bool ta = translucent(scene.meshes[a]), tb = translucent(scene.meshes[b]);
    if (ta != tb) return tb;
    if (ta) return distance_[a] > distance_[b];
    if (backdrop_[a] != backdrop_[b]) return backdrop_[b] != 0;
    if (meshOf_[a] != meshOf_[b]) return meshOf_[a] < meshOf_[b];
    if (shaded_[a] != shaded_[b]) return shaded_[a] != 0;
    return distance_[a] < distance_[b];
  });
  solidCount_ = static_cast<size_t>(std::find_if(order_.begin(), order_.end(),
                                                 [&](size_t i) { return translucent(scene.meshes[i]); }) -
                                    order_.begin());
  return order_.size();
}

float MeshRenderer::boundingRadius(const MeshInstance& m) const {
  return shapes_[static_cast<size_t>(m.shape)].boundingRadius *
         std::max({glm::length(glm::vec3(m.model[0])), glm::length(glm::vec3(m.model[1])),
                   glm::length(glm::vec3(m.model[2]))});
}

bool MeshRenderer::casts(const MeshInstance& m) const {
  return static_cast<size_t>(m.shape) < static_cast<size_t>(Shape::Count) && castsShadow(m, boundingRadius(m));
}

size_t MeshRenderer::gatherCasters(const FrameScene& scene, const glm::mat4& sun, bool still,
                                   std::vector<size_t>& out) const {
  // Everything solid inside the sun's box, off screen too: a tower behind the camera still
  // shades the street in front of it. Grouped by mesh like the visible ones.
  const Frustum box = Frustum::fromViewProjection(sun);
  out.clear();
  for (size_t i = 0; i < scene.meshes.size(); ++i) {
    const MeshInstance& m = scene.meshes[i];
    if (m.still == still && casts(m) && box.intersectsSphere(glm::vec3(m.model[3]), boundingRadius(m))) {
      out.push_back(i);
    }
  }
  std::stable_sort(out.begin(), out.end(),
                   [&](size_t a, size_t b) { return scene.meshes[a].shape < scene.meshes[b].shape; });
  return out.size();
}

// What the still casters are and where they stand, in a word: any change draws the still map again.
uint64_t MeshRenderer::stillSignature(const FrameScene& scene) const {
  uint64_t h = 1469598103934665603ull;
  const auto mix = [&](const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t k = 0; k < bytes; ++k) h = (h ^ p[k]) * 1099511628211ull;
  };
  for (const MeshInstance& m : scene.meshes) {
    if (!m.still || !casts(m)) continue;
    mix(&m.shape, sizeof(m.shape));
    mix(glm::value_ptr(m.model), sizeof(float) * 16);
  }
  return h;
}

// Two lists of instances one after the other in one buffer (those in view and the casters):
// each pass points at its own run.
void MeshRenderer::uploadInstances(const FrameScene& scene, const std::vector<size_t>& first,
                                   const std::vector<size_t>& second) {
  const size_t total = first.size() + second.size();
  if (total == 0) return;
  staging_.resize(total * kInstanceFloats);
  float* out = staging_.data();
  const auto put = [&](size_t idx) {
    const MeshInstance& m = scene.meshes[idx];
    const float* mm = glm::value_ptr(m.model);
    out = std::copy(mm, mm + 16, out);
    *out++ = m.color.r; *out++ = m.color.g; *out++ = m.color.b; *out++ = m.color.a;
    *out++ = m.emissive.r; *out++ = m.emissive.g; *out++ = m.emissive.b; *out++ = m.emissive.a;
  };
  for (size_t idx : first) put(idx);
  for (size_t idx : second) put(idx);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (total > instanceCapacity_) {
    instanceCapacity_ = std::max(total, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * kInstanceFloats * sizeof(float)),
                 nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(float)), staging_.data());
}

// The casters in runs of one shape, their records from `firstRecord` on in the instance buffer.
void MeshRenderer::drawCasters(const FrameScene& scene, const std::vector<size_t>& casters, size_t firstRecord) {
  size_t first = 0;
  while (first < casters.size()) {
    const Shape shape = scene.meshes[casters[first]].shape;
    size_t last = first;
    while (last < casters.size() && scene.meshes[casters[last]].shape == shape) ++last;
    const ShapeMesh& s = shapes_[static_cast<size_t>(shape)];
    glBindVertexArray(s.vao);
    bindInstanceAttributes(firstRecord + first);
    glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(last - first));
    first = last;
  }
}

// The part of the still map under this frame's square, then the moving casters over it.
void MeshRenderer::drawShadowMap(const FrameScene& scene, const glm::mat4& sun, glm::ivec2 corner, int map) {
  GLint framebuffer = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  mapSun_[static_cast<size_t>(map)] = sun;
  const ShadowMap& target = *shadowMaps_[static_cast<size_t>(map)];
  // The frame so far goes to the rasteriser first, and is drawn while the still part is copied.
  glFlush();
  target.copyFrom(*stillMap_, corner);
  target.bindTargetKept();
  beginShadowPass(sun);
  drawCasters(scene, casters_, order_.size());
  endShadowPass(static_cast<GLuint>(framebuffer));
}

void MeshRenderer::drawMeshes(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection,
                              const glm::mat4* sun, const Frustum* readBox) {
  lastCityChunks_ = 0;
  if (solidCount_ == 0 && !scene.city) return;
  useMeshProgram(scene, camera, viewProjection, sun);
  drawSolids(scene, camera, viewProjection, readBox);
  glDisable(GL_CULL_FACE);
}

// After the sky, so a see-through look blends over it as well: depth-tested against the
// solids, writing no depth, keeping the framebuffer's alpha.
void MeshRenderer::drawTranslucent(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection) {
  if (solidCount_ >= order_.size()) return;
  useMeshProgram(scene, camera, viewProjection, nullptr);
  resetCityTint();
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  drawRuns(solidCount_, order_.size());
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
}

// Each run of order_[from, to) on one mesh in one instanced draw, with the program that reads
// the map where the run reaches into it.
void MeshRenderer::drawRuns(size_t from, size_t to) {
  size_t first = from;
  while (first < to) {
    const size_t mesh = meshOf_[order_[first]];
    const char shaded = shaded_[order_[first]];
    size_t last = first;
    while (last < to && meshOf_[order_[last]] == mesh && shaded_[order_[last]] == shaded) ++last;
    meshPrograms_[shaded != 0 ? 1 : 0].use();
    const ShapeMesh& s = shapes_[mesh];
    glBindVertexArray(s.vao);
    bindInstanceAttributes(first);
    glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(last - first));
    first = last;
  }
}

void MeshRenderer::useMeshProgram(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection,
                                  const glm::mat4* sun) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our meshes wind clockwise seen from outside (left-handed)

  // With the map, both programs are set up: what does not reach into it takes the one without.
  const Environment& env = scene.environment;
  for (int k = sun != nullptr ? 1 : 0; k >= 0; --k) {
    const GlProgram& program = meshPrograms_[k];
    program.use();
    glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    const Vec3 light = glm::length(env.lightDirection) > 0.0f ? glm::normalize(env.lightDirection)
                                                              : Vec3{0.0f, -1.0f, 0.0f};
    glUniform3f(program.uniform("uLightDirection"), light.x, light.y, light.z);
    setColor(program.uniform("uLightColor"), env.lightColor);
    setColor(program.uniform("uAmbientSky"), env.ambient);
    setColor(program.uniform("uAmbientGround"), env.groundBounce);
    setColor(program.uniform("uFogColor"), env.fogColor);
    glUniform3f(program.uniform("uCamera"), camera.position.x, camera.position.y, camera.position.z);
    glUniform2f(program.uniform("uFog"), env.fogStart, env.fogEnd);
    if (k == 1) {
      glUniformMatrix4fv(program.uniform("uSunViewProjection"), 1, GL_FALSE, glm::value_ptr(*sun));
      glUniform1f(program.uniform("uNormalOffset"), 1.5f * 2.0f * kShadowRadius / static_cast<float>(kShadowMapSize));
      glUniform1f(program.uniform("uDepthBias"), kDepthBias / kSunDepth);
      glUniform1i(program.uniform("uShadowMap"), 1);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, shadowMaps_[static_cast<size_t>(latestMap_)]->texture());
      glActiveTexture(GL_TEXTURE0);
    }
  }
}

// The solids in runs of one mesh, one instanced draw a run, with the city drawn among them.
void MeshRenderer::drawSolids(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection,
                              const Frustum* readBox) {
  // The boxes first, nearest first (buildings, buses and cars hide the most), then the city,
  // whose pavements, windows and props lie over the streets and the ground, which the depth
  // test then passes over instead of shading twice.
  size_t boxes = 0;
  while (boxes < solidCount_ && meshOf_[order_[boxes]] == static_cast<size_t>(Shape::Box) &&
         backdrop_[order_[boxes]] == 0) {
    ++boxes;
  }
  resetCityTint();
  drawRuns(0, boxes);
  if (readBox != nullptr) {
    meshPrograms_[1].use();
    city_.drawVisible(viewProjection, camera.position, scene.quality, readBox, true);
    lastCityChunks_ += city_.lastChunks();
  }
  meshPrograms_[0].use();
  city_.drawVisible(viewProjection, camera.position, scene.quality, readBox, false);
  lastCityChunks_ += city_.lastChunks();
  resetCityTint();
  drawRuns(boxes, solidCount_);
}

void MeshRenderer::drawSky(const FrameScene& scene, const CameraView& camera, float aspect) {
  // At the far plane and depth-tested, so only the pixels no mesh covered pay for the sky.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  const GlProgram& sky = skyPrograms_[scene.quality == RenderQuality::High ? 1 : 0];
  sky.use();
  const glm::mat3 r = glm::mat3_cast(glm::normalize(camera.rotation));
  const float t = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const glm::vec3 right = r[0] * (t * aspect), up = r[1] * t, forward = r[2];
  glUniform3f(sky.uniform("uForward"), forward.x, forward.y, forward.z);
  glUniform3f(sky.uniform("uRight"), right.x, right.y, right.z);
  glUniform3f(sky.uniform("uUp"), up.x, up.y, up.z);
  const Environment& env = scene.environment;
  setColor(sky.uniform("uTop"), env.skyTop);
  setColor(sky.uniform("uHorizon"), env.skyHorizon);
  setColor(sky.uniform("uFogColor"), env.fogColor);
  setColor(sky.uniform("uGround"), env.ground);
  setColor(sky.uniform("uSunColor"), env.lightColor);
  const Vec3 toSun = glm::length(env.lightDirection) > 0.0f ? -glm::normalize(env.lightDirection) : Vec3{0.0f, 1.0f, 0.0f};
  glUniform3f(sky.uniform("uToSun"), toSun.x, toSun.y, toSun.z);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace sky::render
