/*
 * Builds a person from simple meshes, with sizes taken from height and colours picked by a hash.
 * onCreate seeds a Picker with dressCode, draws the colours and the build from it, then hangs the
 * limbs on pivots that carry a WalkSwing. Nothing is random, so the same names and seed give the
 * same person again. After building, this component does no more; the swinging is left to the
 * pivots.
 */
#include "platform/anim/person_figure.h"

#include <array>
#include <string>

#include "platform/anim/walk_swing.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/data/field_codecs.h"
#include "platform/look/mesh_look.h"

namespace sky {

namespace {

constexpr Color rgb(uint32_t hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
          static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, 1.0f};
}

// docs/ART.md: shirts from the wall and livery colours, the three skin tones; trousers, hair
// and shoes from the palette's darker roles.
constexpr std::array<uint32_t, 12> kShirts = {0xf2e6cf, 0xe8c99b, 0xe88e6d, 0xa9c49a,
                                              0xb7c7d6, 0xc0664f, 0xffc41f, 0xe84a3c,
                                              0x2f7de1, 0x3fb15e, 0xff8a1f, 0x8c5bd6};
constexpr std::array<uint32_t, 3> kSkins = {0xf1c7a1, 0xc98b62, 0x8d5a3b};
constexpr std::array<uint32_t, 4> kTrousers = {0x5f6b78, 0x4a4e57, 0x8a5a3b, 0x2f7de1};
constexpr std::array<uint32_t, 4> kHair = {0x4a4e57, 0x8a5a3b, 0xffcc33, 0xc0664f};
constexpr uint32_t kShoes = 0x4a4e57;

// Takes the running hash as an argument, so several strings can be chained into one result.
uint32_t fnv1a(uint32_t h, const std::string& s) {
  for (const char ch : s) {
    h ^= static_cast<uint8_t>(ch);
    h *= 16777619u;
  }
  return h;
}

// Successive picks from one hash: each takes the next few bits, remixed.
class Picker {
 public:
  explicit Picker(uint32_t h) : h_(h) {}
  template <size_t N>
  Color pick(const std::array<uint32_t, N>& from) {
    return rgb(from[next() % N]);
  }
  // From 0 to 1 with both ends included, in steps of 1/999.
  float unit() { return static_cast<float>(next() % 1000u) / 999.0f; }

 private:
  // Each call changes h_, so a pick depends on how many came before it.
  uint32_t next() {
    h_ ^= h_ >> 15;
    h_ *= 0x2c1b3c6du;
    h_ ^= h_ >> 12;
    h_ *= 0x297a2d39u;
    h_ ^= h_ >> 15;
    return h_;
  }
  uint32_t h_;
};

SceneObject* part(Scene& scene, SceneObject* parent, const char* name, Vec3 at, MeshShape shape,
                  Vec3 size, const Color& colour) {
  SceneObject* o = scene.create(name, parent);
  o->setLocalPosition(at);
  auto* look = o->addComponent<MeshLook>();
  look->shape = shape;
  look->size = size;
  look->color = colour;
  return o;
}

// The object sits at the joint and its parts hang below it, so turning it swings the limb from its
// top end.
SceneObject* pivot(Scene& scene, SceneObject* parent, const char* name, Vec3 at, float swing,
                   float phase) {
  SceneObject* o = scene.create(name, parent);
  o->setLocalPosition(at);
  auto* s = o->addComponent<WalkSwing>();
  s->swingDegrees = swing;
  s->phase = phase;
  return o;
}

}  // namespace

uint32_t PersonFigure::dressCode() const {
  uint32_t h = 2166136261u;
  // Goes from the object up to the root. The "/" keeps name borders apart: "ab" under "c" and "b"
  // under "ca" would otherwise feed in the same letters.
  for (const SceneObject* o = &object(); o != nullptr; o = o->parent()) h = fnv1a(h, o->name() + "/");
  return fnv1a(h, std::to_string(seed));
}

void PersonFigure::onCreate() {
  // Guards against a second figure under the same object if onCreate runs again.
  if (built_) return;
  built_ = true;
  Scene* scene = object().scene();
  if (scene == nullptr) return;
  Picker p(dressCode());
  // The order of the picks is part of the result: adding or moving one changes the look of the
  // people already in the scenes.
  const Color shirt = p.pick(kShirts);
  const Color skin = p.pick(kSkins);
  const Color trousers = p.pick(kTrousers);
  const Color hair = p.pick(kHair);
  // People differ in height by up to a tenth; the feet stay where the box's bottom is.
  const float h = height * (0.92f + 0.1f * p.unit());
  // Taken from height, not h, so a shorter person still stands on the ground. With height 1.7 the
  // feet are at -0.85; if h is also 1.7, the legs are 0.799 long and the hip is at -0.051.
  const float feet = -height * 0.5f;
  const float legLength = 0.47f * h;
  const float hip = feet + legLength;
  const float torso = 0.33f * h;
  const float shoulder = hip + torso * 0.92f;
  const float head = 0.15f * h;

  SceneObject* figure = scene->create("Figure", &object());
  for (int side = 0; side < 2; ++side) {
    const float x = side == 0 ? -0.1f : 0.1f;
    const float phase = side == 0 ? 0.0f : 0.5f;
    SceneObject* leg = pivot(*scene, figure, side == 0 ? "LegL" : "LegR", {x, hip, 0.0f}, 32.0f, phase);
    part(*scene, leg, "Trouser", {0.0f, -legLength * 0.5f, 0.0f}, MeshShape::Box,
         {0.16f, legLength, 0.18f}, trousers);
    // The shoe is 0.1 high with its centre 0.05 above the leg's end, so the sole is level with the
    // feet.
    part(*scene, leg, "Shoe", {0.0f, -legLength + 0.05f, 0.05f}, MeshShape::Box, {0.17f, 0.1f, 0.28f},
         rgb(kShoes));
    // An arm swings against the leg on its own side.
    const float armLength = 0.32f * h;
    // The left arm gets phase 0.5 and the right arm 1.0, which a whole-cycle sine treats as 0, so
    // each arm moves with the opposite leg.
    SceneObject* arm = pivot(*scene, figure, side == 0 ? "ArmL" : "ArmR",
                             {x * 2.6f, shoulder, 0.0f}, 26.0f, phase + 0.5f);
    part(*scene, arm, "Sleeve", {0.0f, -armLength * 0.45f, 0.0f}, MeshShape::Box,
         {0.11f, armLength * 0.9f, 0.12f}, shirt);
    part(*scene, arm, "Hand", {0.0f, -armLength, 0.0f}, MeshShape::Sphere, {0.11f, 0.11f, 0.11f}, skin);
  }
  part(*scene, figure, "Body", {0.0f, hip + torso * 0.5f, 0.0f}, MeshShape::Capsule,
       {0.42f, torso, 0.26f}, shirt);
  // Legs, torso, gap and head add up to 0.97 of h, and the hair reaches about 0.975. At the
  // largest h, 1.02 times height, that is still just under the top of the box.
  const float headY = hip + torso + 0.02f * h + head * 0.5f;
  part(*scene, figure, "Head", {0.0f, headY, 0.0f}, MeshShape::Sphere, {head * 0.9f, head, head * 0.9f},
       skin);
  // Raised and set slightly back, since forward is +z, to leave the face showing.
  part(*scene, figure, "Hair", {0.0f, headY + head * 0.22f, -head * 0.06f}, MeshShape::Sphere,
       {head * 0.98f, head * 0.62f, head * 0.98f}, hair);
}

void PersonFigure::reflect(TypeBuilder<PersonFigure>& t) {
  t.field("height", &PersonFigure::height).field("seed", &PersonFigure::seed);
}

}  // namespace sky
