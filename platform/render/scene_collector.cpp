/*
 * Refills a FrameScene from the live scene: the main view, a mesh instance per live look, particle
 * boxes and the city mesh. collect clears the mesh list, marks and steps emitters as it meets
 * their components, drops the unmarked ones, then hands over to collectCity. Emitters and the
 * built city persist between calls, so one collector has to serve successive frames. collectInsets
 * is static and touches only the inset list, so it can run before or after collect.
 */
#include "platform/render/scene_collector.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/particle_effect.h"
#include "platform/core/scene_object.h"
#include "platform/render/city_build.h"
#include "platform/core/scene.h"
#include "platform/look/camera.h"
#include "platform/look/city_dressing.h"
#include "platform/look/mesh_look.h"
#include "platform/ui/ui_layer.h"

namespace sky::render {
namespace {

Shape toShape(MeshShape s) {
  switch (s) {
    case MeshShape::Box: return Shape::Box;
    case MeshShape::Cylinder: return Shape::Cylinder;
    case MeshShape::Sphere: return Shape::Sphere;
    case MeshShape::Capsule: return Shape::Capsule;
    case MeshShape::Plane: return Shape::Plane;
    case MeshShape::Quad: return Shape::Quad;
    case MeshShape::RoundBox: return Shape::RoundBox;
  }
  // Reached when the data holds a number outside the enum; it draws as a box.
  return Shape::Box;
}

// From a look's size in metres to the scale of our unit mesh (see mesh_shapes.h).
Vec3 unitScale(MeshShape s, const Vec3& size) {
  // Cylinders and capsules take half the height as scale, planes a tenth of each side: a cylinder
  // 3 m tall gets y scale 1.5, a plane 20 m wide gets x scale 2.
  switch (s) {
    case MeshShape::Cylinder:
    case MeshShape::Capsule: return {size.x, size.y * 0.5f, size.z};
    case MeshShape::Plane: return {size.x * 0.1f, 1.0f, size.z * 0.1f};
    case MeshShape::Quad: return {size.x, size.y, 1.0f};
    default: return size;
  }
}

constexpr size_t kMaxParticlesPerEmitter = 512;

// A building's body and what sits on it (a roof, a sign) stand still for the whole level.
bool partOfBuilding(const SceneObject& o) {
  // The walk starts at the object itself, so the body counts as well as its descendants.
  for (const SceneObject* p = &o; p != nullptr; p = p->parent()) {
    if (p->getComponent<Facade>() != nullptr) return true;
  }
  return false;
}

CameraView viewOf(const Camera& cam) {
  const SceneObject& o = cam.object();
  CameraView v;
  v.position = o.position();
  v.rotation = o.rotation();
  v.fieldOfView = cam.fov;
  v.nearClip = cam.nearClip;
  v.farClip = cam.farClip;
  return v;
}

}  // namespace

// A linear congruential step on wrapping 32-bit arithmetic. The low 8 bits, the least random ones,
// are dropped; the 24 left fit a float exactly, so the result stays below 1.
float SceneCollector::random01() {
  seed_ = seed_ * 1664525u + 1013904223u;
  return static_cast<float>(seed_ >> 8) / 16777216.0f;
}

void SceneCollector::collect(const Scene& scene, float dt, FrameScene& out) {
  out.meshes.clear();
  // With no active camera, out.camera keeps what the caller had in it.
  if (const Camera* cam = activeCamera(scene)) out.camera = viewOf(*cam);
  for (auto& [fx, em] : emitters_) em.seen = false;
  for (Component* c : scene.indexedComponents<MeshLook, ParticleEffect>()) {
    const SceneObject* o = &c->object();
    if (auto* look = dynamic_cast<MeshLook*>(c)) {
      if (!look->isLive()) continue;
      MeshInstance m;
      m.shape = toShape(look->shape);
      m.model = modelMatrix(o->position(), o->rotation(), o->lossyScale() * unitScale(look->shape, look->size));
      m.color = look->color;
      if (look->emissive) m.emissive = look->emissiveColor;
      // Alpha carries fog here, not opacity, so it is set whether or not the look is emissive, and
      // after the line that overwrites the whole colour.
      m.emissive.a = look->throughFog ? 0.0f : 1.0f;  // the share of fog it takes
      m.still = partOfBuilding(*o);
      out.meshes.push_back(m);
    } else if (auto* fx = dynamic_cast<ParticleEffect*>(c)) {
      // Creates the emitter on first sight; marking it seen saves it from the sweep below.
      Emitter& em = emitters_[fx];
      em.seen = true;
      stepParticles(*fx, em, dt, out.meshes);
    }
  }
  // Emitters whose component went away (or whose object went inactive) stop drawing.
  std::erase_if(emitters_, [](const auto& kv) { return !kv.second.seen; });
  collectCity(scene, out);
}

void SceneCollector::collectCity(const Scene& scene, FrameScene& out) {
  const CityDressing* dressing = nullptr;
  for (CityDressing* d : scene.indexedComponentsOf<CityDressing>()) {
    if (d->isLive()) {
      dressing = d;
      break;
    }
  }
  if (dressing == nullptr) {
    // Dropping the mesh also forces a rebuild when a dressing returns with the serial seen last.
    city_.reset();
    out.city.reset();
    return;
  }
  // Facades are read only inside this branch, so a later change to one shows only after the serial
  // changes. The null test covers a first dressing whose serial equals the initial 0.
  if (dressing->serial() != citySerial_ || !city_) {
    CityPlan plan;
    plan.lines = std::clamp(dressing->lines, 0, 41);
    // The finite test comes first because clamp lets NaN through. Pitch is settled before street,
    // which is limited by it: pitch 60 and street 80 give street 60.
    plan.pitch = std::isfinite(dressing->pitch) ? std::clamp(dressing->pitch, 1.0f, 1000.0f) : 60.0f;
    plan.street = std::isfinite(dressing->street) ? std::clamp(dressing->street, 0.0f, plan.pitch) : 0.0f;
    plan.seed = static_cast<uint32_t>(dressing->seed);
    std::vector<FacadeInfo> facades;
    for (Facade* f : scene.findComponents<Facade>()) {
      const MeshLook* body = f->object().getComponent<MeshLook>();
      // A facade whose object has no box look is left out of the build.
      if (body == nullptr || body->shape != MeshShape::Box) continue;
      FacadeInfo info;
      info.kind = f->kind;
      info.crown = std::isfinite(f->crown) ? std::clamp(f->crown, 0.0f, 50.0f) : 0.0f;
      info.seed = static_cast<uint32_t>(f->seed);
      info.centre = f->object().position();
      info.size = f->object().lossyScale() * body->size;
      info.colour = {body->color.r, body->color.g, body->color.b};
      facades.push_back(std::move(info));
    }
    // The mesh is const and shared: a FrameScene still holding the previous one keeps it alive
    // after this replaces it.
    city_ = std::make_shared<const CityMesh>(buildCity(plan, facades));
    citySerial_ = dressing->serial();
  }
  out.city = city_;
}

void SceneCollector::collectInsets(const Scene& scene, const UiLayer& ui, FrameScene& out) {
  out.insets.clear();
  for (const Camera* cam : scene.indexedComponentsOf<Camera>()) {
    const SceneObject* area = cam->screenArea.get();
    // A camera without a screen area is not an inset.
    if (area == nullptr || !cam->isActive() || !area->activeInTree()) continue;
    const auto rect = ui.screenRect(*area);
    // Rects under one pixel are skipped before rounding, so an inset's width and height are at
    // least 1.
    if (!rect || rect->w < 1.0f || rect->h < 1.0f) continue;
    InsetView inset;
    inset.camera = viewOf(*cam);
    inset.x = static_cast<int>(std::lround(rect->x));
    inset.y = static_cast<int>(std::lround(rect->y));
    inset.width = static_cast<int>(std::lround(rect->w));
    inset.height = static_cast<int>(std::lround(rect->h));
    out.insets.push_back(inset);
  }
}

void SceneCollector::stepParticles(ParticleEffect& fx, Emitter& em, float dt, std::vector<MeshInstance>& out) {
  // The floor keeps the division by life below away from zero.
  const float life = std::max(fx.lifetime, 0.01f);
  for (Particle& p : em.particles) {
    p.age += dt;
    p.position += p.velocity * dt;
  }
  // Expired particles go before new ones are born, which frees room under the cap in the same
  // frame.
  std::erase_if(em.particles, [&](const Particle& p) { return p.age >= life; });
  if (fx.isPlaying() && std::isfinite(fx.rate) && fx.rate > 0.0f) {
    // Fractions carry over: a rate of 30 at 1/60 s adds 0.5 a frame, so a particle is born every
    // second frame.
    em.owed += fx.rate * dt;
    const SceneObject& o = fx.object();
    const Vec3 forward = o.forward(), right = o.right(), up = o.up();
    while (em.owed >= 1.0f && em.particles.size() < kMaxParticlesPerEmitter) {
      em.owed -= 1.0f;
      const Vec3 spread = (right * (random01() - 0.5f) + up * (random01() - 0.5f)) * 0.6f;
      // Starting ages are scattered over the step, so particles born in one frame do not shrink
      // and expire in unison.
      em.particles.push_back({o.position(), (forward + spread) * fx.speed, random01() * dt});
    }
    // At the cap the debt would otherwise grow each frame and burst out once room appears.
    em.owed = std::min(em.owed, 1.0f);
  } else {
    // Stopping forgets the debt, while particles already in flight live out their time.
    em.owed = 0.0f;
  }
  for (const Particle& p : em.particles) {
    const float fade = 1.0f - p.age / life;
    // Half way through its life a particle has fade 0.5 and is drawn at 0.4 + 0.3 = 0.7 of its
    // size; it goes at about 0.4.
    const float s = std::max(fx.size * (0.4f + 0.6f * fade), 0.0f);
    MeshInstance m;
    m.shape = Shape::Box;
    m.model = modelMatrix(p.position, math::identity(), Vec3{s});
    m.color = fx.color;
    m.emissive = {fx.color.r * fade, fx.color.g * fade, fx.color.b * fade, 1.0f};
    out.push_back(m);
  }
}

size_t SceneCollector::liveParticles() const {
  size_t n = 0;
  for (const auto& [fx, em] : emitters_) n += em.particles.size();
  return n;
}

}  // namespace sky::render
