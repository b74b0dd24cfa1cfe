// A bus's body built from its figures: once, inside the bus's box, with the panes, doors and
// blades the figures ask for (saturated where scene data asks too much), placed by the bus's
// own door, wheels and rotors; and the showroom's turntable turning on the unscaled clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/look/bus_look.h"
#include "platform/look/mesh_look.h"
#include "platform/look/turntable.h"

namespace sky {
namespace {

// A bus as the templates lay it out: the door on the right near the nose, four wheels at the
// body's bottom, the main rotor over the roof and the tail rotor behind.
SceneObject* makeBus(Engine& engine, float len, float w, float h, float bonnet) {
  Scene& scene = engine.scene();
  SceneObject* bus = scene.create("Bus");
  SceneObject* door = scene.create("door", bus);
  door->setLocalPosition({w * 0.5f + 0.03f, -0.15f, len * 0.5f - bonnet - 1.1f});
  SceneObject* wheels = scene.create("Wheels", bus);
  for (const float z : {len * 0.32f, -len * 0.3f}) {
    for (const float x : {-w * 0.44f, w * 0.44f}) scene.create("Wheel", wheels)->setLocalPosition({x, -h * 0.5f, z});
  }
  scene.create("MainRotor", bus)->setLocalPosition({0.0f, h * 0.5f + 0.6f, 0.0f});
  scene.create("TailRotor", bus)->setLocalPosition({0.0f, 0.5f, -len * 0.5f - 0.25f});
  return bus;
}

int countNamed(const SceneObject* o, const std::string& name) {
  if (o == nullptr) return 0;
  int n = 0;
  for (const auto& c : o->children()) n += c->name() == name ? 1 : 0;
  return n;
}

struct Figures {
  const char* what;
  float len, w, h;
  int decks, windows, doors, blades;
  float bonnet;
  // What the build must show.
  int panesPerSide, doorFrames, mainBlades, tailBlades;
};

class BusBody : public ::testing::TestWithParam<Figures> {};

TEST_P(BusBody, BuildsOnceInsideTheBusWithWhatTheFiguresAsk) {
  const Figures& f = GetParam();
  Engine engine;
  const float len = std::max(f.len, 3.0f);
  SceneObject* bus = makeBus(engine, len, std::max(f.w, 1.0f), std::max(f.h, 1.0f), std::min(f.bonnet, len * 0.3f));
  bus->setActive(false);  // builds when it comes into the tree: set the figures first
  auto* look = bus->addComponent<BusLook>();
  look->length = f.len;
  look->width = f.w;
  look->height = f.h;
  look->decks = f.decks;
  look->windows = f.windows;
  look->doors = f.doors;
  look->blades = f.blades;
  look->bonnet = f.bonnet;
  bus->setActive(true);
  engine.runFrames(2);
  // Coming back into the tree does not build a second body.
  bus->setActive(false);
  bus->setActive(true);
  engine.runFrames(1);
  ASSERT_EQ(countNamed(bus, "Shell"), 1);
  const SceneObject* shell = bus->findChild("Shell");

  EXPECT_EQ(countNamed(shell, "PaneL"), f.panesPerSide);
  EXPECT_GE(countNamed(shell, "PaneR"), 1);
  EXPECT_LT(countNamed(shell, "PaneR"), f.panesPerSide);  // the doors take the place of some
  EXPECT_EQ(countNamed(shell, "DoorFrame"), f.doorFrames);
  EXPECT_EQ(countNamed(shell, "Arch"), 2);  // one per axle, not per wheel
  EXPECT_EQ(countNamed(shell, "Bonnet"), f.bonnet > 0.0f ? 1 : 0);
  // The first door is drawn where the walkers head for, on the right side.
  const SceneObject* door = bus->findChild("door");
  const SceneObject* frame = shell->findChild("DoorFrame");
  ASSERT_NE(frame, nullptr);
  EXPECT_NEAR(frame->localPosition().z, door->localPosition().z, 1e-4f);
  EXPECT_GT(frame->localPosition().x, 0.0f);

  // Every part of the body lies inside the bus's box (a bumper's width of slack), the mast
  // reaching up to the rotor.
  const float halfLen = std::max(f.len, 3.0f) * 0.5f + 0.25f, halfW = std::max(f.w, 1.0f) * 0.5f + 0.1f;
  const float top = std::max(f.h, 1.0f) * 0.5f + 0.6f, bottom = -std::max(f.h, 1.0f) * 0.5f - 0.1f;
  for (const auto& part : shell->children()) {
    const Vec3 p = part->localPosition();
    EXPECT_LE(std::fabs(p.z), halfLen) << part->name();
    EXPECT_LE(std::fabs(p.x), halfW) << part->name();
    EXPECT_LE(p.y, top) << part->name();
    EXPECT_GE(p.y, bottom) << part->name();
    ASSERT_NE(part->getComponent<MeshLook>(), nullptr) << part->name();
  }
  const MeshLook* body = shell->findChild("Body")->getComponent<MeshLook>();
  EXPECT_EQ(body->shape, MeshShape::RoundBox);
  EXPECT_EQ(body->color, look->livery);

  // The rotors' blades, each with a tip in the livery, and their blur discs hidden.
  for (const auto& [rotorName, blades] : {std::pair{"MainRotor", f.mainBlades}, std::pair{"TailRotor", f.tailBlades}}) {
    SCOPED_TRACE(rotorName);
    const SceneObject* rotor = bus->findChild(rotorName);
    EXPECT_EQ(countNamed(rotor->findChild("Blades"), "Blade"), blades);
    EXPECT_EQ(countNamed(rotor->findChild("Blades"), "Tip"), blades);
    const SceneObject* blur = rotor->findChild("Blur");
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->active());
    EXPECT_LT(blur->getComponent<MeshLook>()->color.a, 1.0f);
  }
  // The wheels carry their hubs, so they turn with them.
  for (const auto& wheel : bus->findChild("Wheels")->children()) EXPECT_EQ(countNamed(wheel.get(), "Hub"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, BusBody,
    ::testing::Values(Figures{"city", 9.0f, 2.5f, 2.8f, 1, 5, 2, 3, 0.0f, 5, 2, 3, 2},
                      Figures{"double_decker", 10.0f, 2.6f, 4.2f, 2, 5, 1, 4, 0.0f, 10, 1, 4, 3},
                      Figures{"bonnet", 10.0f, 2.5f, 3.0f, 1, 6, 1, 2, 1.6f, 6, 1, 2, 2},
                      // Too much asked: the sizes, decks, panes (half a metre apart at least),
                      // blades and bonnet saturate, and a body is still built.
                      Figures{"saturated", 2.0f, 0.5f, 0.5f, 7, 40, 9, 30, 50.0f, 4, 2, 8, 7}),
    [](const ::testing::TestParamInfo<Figures>& i) { return std::string(i.param.what); });

TEST(Turntable, TurnsAboutItsUpAxisOnTheUnscaledClock) {
  EngineConfig cfg;
  cfg.frameDt = 0.05f;
  Engine engine(cfg);
  SceneObject* pad = engine.scene().create("Pad");
  pad->setLocalPosition({1.0f, 2.0f, 3.0f});
  pad->addComponent<Turntable>()->degreesPerSecond = 20.0f;
  engine.time().setTimeScale(0.0f);  // the game's clock stopped: the showroom's bus still turns
  engine.runFrames(40);            // 40 steps of 0.05 s: 40 degrees
  const Vec3 f = pad->forward();
  EXPECT_NEAR(std::atan2(f.x, f.z) * 180.0f / 3.14159265f, 40.0f, 0.5f);
  EXPECT_NEAR(f.y, 0.0f, 1e-5f);
  EXPECT_EQ(pad->localPosition(), Vec3(1.0f, 2.0f, 3.0f));
}

}  // namespace
}  // namespace sky
