/*
 * Checks the mesh and camera components and the field lists that components hand to scene data.
 * Shape names are taken through the parser, the name function and the field codec, which have to
 * agree. The camera test changes one scene step by step, so each expectation builds on the state
 * left by the one before. The registry tests add types to a local TypeRegistry and read the
 * returned entries by index, which ties them to the order in which fields are registered.
 */
#include <gtest/gtest.h>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_effect.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/data/field_codecs.h"
#include "platform/look/camera.h"
#include "platform/look/mesh_look.h"
#include "platform/look/mesh_shape_codec.h"
#include "platform/sound/sound_source.h"

namespace sky {
namespace {

// Keeps the order of registration, so comparing the result also catches fields that were swapped.
std::vector<std::string> fieldNames(const TypeInfo& t) {
  std::vector<std::string> out;
  for (const auto& f : t.fields) out.push_back(f.name);
  return out;
}

TEST(MeshLook, ShapesByNameBothWays) {
  const std::vector<std::pair<std::string, MeshShape>> cases = {
      {"box", MeshShape::Box},         {"cylinder", MeshShape::Cylinder},
      {"sphere", MeshShape::Sphere},   {"capsule", MeshShape::Capsule},
      {"plane", MeshShape::Plane},     {"quad", MeshShape::Quad}};
  for (const auto& [name, shape] : cases) {
    // Starts from a shape other than the expected one, so a parser that returns true without
    // writing its result fails.
    MeshShape s = MeshShape::Quad == shape ? MeshShape::Box : MeshShape::Quad;
    EXPECT_TRUE(parseMeshShape(name, s)) << name;
    EXPECT_EQ(s, shape);
    EXPECT_EQ(meshShapeName(shape), name);
    EXPECT_EQ(FieldCodec<MeshShape>::write(shape), Json(name));
  }
  MeshShape s = MeshShape::Sphere;
  // Names match by exact case, and a failed parse leaves the caller's value as it was, which the
  // last check relies on.
  EXPECT_FALSE(parseMeshShape("Box", s));
  EXPECT_FALSE(parseMeshShape("cone", s));
  EXPECT_EQ(s, MeshShape::Sphere);
}

TEST(MeshLook, EmissiveIsOptional) {
  MeshLook lamp;
  EXPECT_FALSE(lamp.emissive);
  lamp.setEmissive({1.0f, 0.8f, 0.2f, 1.0f});
  EXPECT_TRUE(lamp.emissive);
  EXPECT_EQ(lamp.emissiveColor, (Color{1.0f, 0.8f, 0.2f, 1.0f}));
  lamp.clearEmissive();
  EXPECT_FALSE(lamp.emissive);
}

TEST(Camera, ActiveWhileLiveHighestDepthThenLastInTreeOrder) {
  Engine engine;
  EXPECT_EQ(activeCamera(engine.scene()), nullptr);
  SceneObject* rig = engine.scene().create("CameraRig");
  auto* follow = rig->addComponent<Camera>();
  SceneObject* view1 = engine.scene().create("view");
  auto* own = view1->addComponent<Camera>();
  EXPECT_TRUE(follow->isActive());
  // Both cameras have the same depth here, so the one created later, and so later in the tree,
  // wins.
  EXPECT_EQ(activeCamera(engine.scene()), own);
  // Selecting the follow view hides view 1.
  view1->setActive(false);
  EXPECT_FALSE(own->isActive());
  EXPECT_EQ(activeCamera(engine.scene()), follow);
  view1->setActive(true);
  // The view is active again and would win a tie, so only the greater depth can make the follow
  // camera the choice.
  follow->depth = 1.0f;
  EXPECT_EQ(activeCamera(engine.scene()), follow);
  // A disabled camera drops out even though it still has the greatest depth.
  follow->setEnabled(false);
  EXPECT_EQ(activeCamera(engine.scene()), own);
}

// The registry's look-ups come with the scene loader; until then the entries that add() returns
// show what each component's reflect gives scene data.
TEST(RegisterTypes, ComponentsReflectTheirFields) {
  struct Want {
    std::string type;
    std::vector<std::string> fields;
  };
  const std::vector<Want> wants = {
      {"SoundSource", {"clip", "volume", "pitch", "loop", "playOnCreate"}},
      {"Animator", {}},
      {"Animation", {"clip", "length", "loop", "playAutomatically"}},
      {"ParticleEffect", {"rate", "lifetime", "speed", "size", "color", "playOnCreate"}},
      {"MeshLook", {"shape", "size", "color", "emissive", "emissiveColor", "throughFog"}},
      {"Camera", {"fov", "near", "far", "depth", "screenArea"}},
  };
  TypeRegistry probe;
  // Holds addresses of entries while further types are added, so add() must not move earlier
  // entries. The order here has to match wants, since the loop pairs them by index.
  const std::vector<TypeInfo*> infos = {
      &probe.add<SoundSource>("SoundSource"), &probe.add<Animator>("Animator"),
      &probe.add<Animation>("Animation"),     &probe.add<ParticleEffect>("ParticleEffect"),
      &probe.add<MeshLook>("MeshLook"),       &probe.add<Camera>("Camera")};
  for (size_t i = 0; i < wants.size(); ++i) {
    EXPECT_EQ(infos[i]->name, wants[i].type);
    EXPECT_EQ(fieldNames(*infos[i]), wants[i].fields) << wants[i].type;
    auto made = infos[i]->create();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->typeName(), wants[i].type);
  }
}

TEST(RegisterTypes, FieldsWriteTheCurrentValues) {
  TypeRegistry probe;
  TypeInfo& look = probe.add<MeshLook>("MeshLook");
  MeshLook m;
  m.shape = MeshShape::Capsule;
  m.size = {1.0f, 2.0f, 3.0f};
  // Index 0 is shape and 1 is size, as in the list above; reordering the fields in reflect breaks
  // these lines.
  EXPECT_EQ(look.fields[0].write(m), Json("capsule"));
  EXPECT_EQ(look.fields[1].write(m), Json::array({1.0, 2.0, 3.0}));

  TypeInfo& sound = probe.add<SoundSource>("SoundSource");
  SoundSource s;
  s.setVolume(0.25f);
  s.setLoop(true);
  // 0.25 is exact in binary, so the float compares equal to the Json double; a value such as 0.1
  // would not.
  EXPECT_EQ(sound.fields[1].write(s), Json(0.25));
  EXPECT_EQ(sound.fields[3].write(s), Json(true));
  ASSERT_EQ(sound.methods.size(), 2u);
  EXPECT_EQ(sound.methods[0].name, "Play");
}

}  // namespace
}  // namespace sky
