// The bus catalogue: every template loads with the parts the game looks up, and a bus flies
// under the keys as a person would fly it: up within about two seconds, a steerable top
// speed, no long drift after letting go, and back down to the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/flight/helicopter_controller.h"
#include "game/flight/heli_rotor_controller.h"
#include "game/flight/register_types.h"
#include "game/flight/rotor_blur.h"
#include "game/flow/register_types.h"
#include "platform/anim/register_types.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/look/bus_look.h"
#include "platform/look/camera.h"
#include "platform/look/register_types.h"
#include "platform/look/turntable.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register_types.h"
#include "platform/physics/rigid_body.h"
#include "platform/sound/register_types.h"
#include "platform/sound/sound_mixer.h"
#include "platform/ui/register_types.h"
#include "platform/vehicle/register_types.h"

using namespace sky;

namespace {

constexpr int kBuses = 6;

const TypeRegistry& types() {
  static TypeRegistry* r = [] {
    auto* t = new TypeRegistry();
    registerPhysicsTypes(*t);
    registerSoundTypes(*t);
    registerLookTypes(*t);
    registerAnimTypes(*t);
    registerUiTypes(*t);
    registerVehicleTypes(*t);
    registerFlowTypes(*t);
    registerFlightTypes(*t);
    return t;
  }();
  return *r;
}

const SceneLoader& loader() {
  static SceneLoader l(std::string(SKYBUS_SOURCE_DIR) + "/assets", types());
  return l;
}

std::shared_ptr<SceneObject> load(const std::string& name) {
  std::shared_ptr<SceneObject> out;
  std::string err;
  EXPECT_TRUE(loader().loadTemplate(name, out, err)) << err;
  return out;
}

float horizontalSpeed(const RigidBody& b) {
  const Vec3 v = b.velocity();
  return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

TEST(BusCatalogue, EveryBusHasThePartsTheGameLooksUp) {
  auto all = load("buses");
  ASSERT_TRUE(all);
  ASSERT_EQ(all->childCount(), static_cast<size_t>(kBuses));
  auto shown = load("buses_display");
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->childCount(), static_cast<size_t>(kBuses));
  for (int i = 0; i < kBuses; ++i) {
    SCOPED_TRACE("bus " + std::to_string(i));
    SceneObject* bus = all->child(static_cast<size_t>(i));
    EXPECT_FALSE(bus->active());  // the level activates the chosen one
    EXPECT_NE(bus->getComponent<RigidBody>(), nullptr);
    EXPECT_NE(bus->getComponent<BoxCollider>(), nullptr);
    auto* heli = bus->getComponent<HelicopterController>();
    ASSERT_NE(heli, nullptr);
    EXPECT_TRUE(heli->ControlPanel && heli->HelicopterModel && heli->MainRotorController &&
                heli->SubRotorController && heli->NosParticles && heli->HelicopterSound);
    SceneObject* campos = bus->findChild("campos");
    ASSERT_NE(campos, nullptr);
    ASSERT_EQ(campos->childCount(), 5u);
    EXPECT_NE(campos->child(1)->getComponent<Camera>(), nullptr);
    EXPECT_FALSE(campos->child(1)->active());
    SceneObject* door = bus->findChild("door");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->tag(), "door");
    SceneObject* passengers = bus->findChild("Passenger");
    ASSERT_NE(passengers, nullptr);
    EXPECT_GE(passengers->childCount(), 1u);
    for (const auto& w : passengers->children()) EXPECT_FALSE(w->active());
    ASSERT_NE(bus->findChild("backlights"), nullptr);
    SceneObject* signals = bus->findChild("carsignals");
    ASSERT_NE(signals, nullptr);
    EXPECT_EQ(signals->childCount(), 2u);
    // The showroom's bus has the same look and nothing that flies.
    SceneObject* display = shown->child(static_cast<size_t>(i));
    EXPECT_EQ(display->active(), i == 0);
    EXPECT_EQ(display->getComponent<RigidBody>(), nullptr);
    EXPECT_EQ(display->getComponentInChildren<HelicopterController>(true), nullptr);
    const BusLook* look = bus->getComponent<BusLook>();
    const BusLook* shownLook = display->getComponent<BusLook>();
    ASSERT_TRUE(look != nullptr && shownLook != nullptr);
    EXPECT_EQ(shownLook->livery, look->livery);
    EXPECT_EQ(shownLook->length, look->length);
    EXPECT_EQ(shownLook->decks, look->decks);
    EXPECT_EQ(shownLook->windows, look->windows);
    EXPECT_EQ(shownLook->bonnet, look->bonnet);
    EXPECT_EQ(shownLook->blades, look->blades);
    EXPECT_NE(display->getComponent<Turntable>(), nullptr);  // the showroom turns it
  }
}

// Six buses that look like six buses: no two share a livery, and each differs from every
// other in its shape too (decks, panes, doors, bonnet, roof glass or rotor). Built in a scene,
// each body stays within the bus's collider, which the look leaves as it was.
TEST(BusCatalogue, SixDifferentBodiesEachInsideItsCollider) {
  auto all = load("buses");
  ASSERT_TRUE(all);
  std::vector<const BusLook*> looks;
  for (const auto& bus : all->children()) looks.push_back(bus->getComponent<BusLook>());
  ASSERT_EQ(looks.size(), static_cast<size_t>(kBuses));
  for (int i = 0; i < kBuses; ++i) {
    ASSERT_NE(looks[i], nullptr);
    for (int j = i + 1; j < kBuses; ++j) {
      SCOPED_TRACE("buses " + std::to_string(i) + " and " + std::to_string(j));
      const BusLook& a = *looks[i];
      const BusLook& b = *looks[j];
      EXPECT_FALSE(a.livery == b.livery);
      EXPECT_FALSE(a.decks == b.decks && a.windows == b.windows && a.doors == b.doors && a.bonnet == b.bonnet &&
                   a.skylights == b.skylights && a.blades == b.blades);
    }
  }
  for (int i = 0; i < kBuses; ++i) {
    SCOPED_TRACE("bus " + std::to_string(i));
    Engine engine;
    PhysicsWorld::of(engine);
    auto tree = load("bus" + std::to_string(i));
    ASSERT_TRUE(tree);
    SceneObject* bus = engine.scene().add(tree);
    const BoxCollider* box = bus->getComponent<BoxCollider>();
    const Vec3 size = box->size(), centre = box->center();
    engine.runFrames(1);
    EXPECT_EQ(box->size(), size);
    const SceneObject* shell = bus->findChild("Shell");
    ASSERT_NE(shell, nullptr);
    for (const auto& part : shell->children()) {
      if (part->name() == "Mast") continue;  // up to the rotor, above the box as the rotor is
      const Vec3 p = part->localPosition() - centre;
      // Bumpers and door panes stand a few centimetres proud of the body's side.
      EXPECT_LE(std::fabs(p.x), size.x * 0.5f + 0.06f) << part->name();
      EXPECT_LE(std::fabs(p.y), size.y * 0.5f) << part->name();
      EXPECT_LE(std::fabs(p.z), size.z * 0.5f + 0.2f) << part->name();
    }
  }
}

// The rotor's blades give way to the see-through disc above the blur speed, and come back
// below it.
TEST(BusCatalogue, RotorBladesBlurAboveTheirSpeed) {
  Engine engine;
  PhysicsWorld::of(engine);
  auto tree = load("bus0");
  ASSERT_TRUE(tree);
  SceneObject* bus = engine.scene().add(tree);
  engine.runFrames(1);
  SceneObject* rotorObj = bus->findChild("MainRotor");
  auto* rotor = rotorObj->getComponent<HeliRotorController>();
  auto* blur = rotorObj->getComponent<RotorBlur>();
  ASSERT_TRUE(rotor != nullptr && blur != nullptr);
  SceneObject* blades = rotorObj->findChild("Blades");
  SceneObject* disc = rotorObj->findChild("Blur");
  ASSERT_TRUE(blades != nullptr && disc != nullptr);
  struct Case { float speed; bool blurred; };
  for (const Case c : {Case{0.0f, false}, Case{blur->blurAbove - 1.0f, false}, Case{blur->blurAbove, true},
                       Case{HeliRotorController::kMaxSpeed, true}, Case{10.0f, false}}) {
    SCOPED_TRACE(c.speed);
    rotor->RotarSpeed(c.speed);
    engine.runFrames(1);
    EXPECT_EQ(blur->blurred(), c.blurred);
    EXPECT_EQ(disc->active(), c.blurred);
    EXPECT_EQ(blades->active(), !c.blurred);
  }
}

class BusFlight : public ::testing::TestWithParam<int> {};

TEST_P(BusFlight, LiftsOffFliesAndComesBackDown) {
  // 60 frames a second, 50 physics steps a second; the Input, physics and sound a bus reaches.
  AssemblyConfig cfg = AssemblyConfig::bare();
  cfg.input = cfg.physics = cfg.sound = true;
  AssembledEngine built = assembleEngine(cfg);
  Engine& engine = *built;
  Input& input = *built.input;
  SceneObject* ground = engine.scene().create("Ground");
  ground->setLocalPosition(Vec3{0.0f, -0.5f, 0.0f});
  ground->addComponent<BoxCollider>()->setSize(Vec3{4000.0f, 1.0f, 4000.0f});

  auto tree = load("bus" + std::to_string(GetParam()));
  ASSERT_TRUE(tree);
  SceneObject* bus = engine.scene().add(tree);
  auto* heli = bus->getComponent<HelicopterController>();
  auto* body = bus->getComponent<RigidBody>();
  auto* box = bus->getComponent<BoxCollider>();
  // Stand it on its wheels.
  bus->setPosition(Vec3{0.0f, box->size().y / 2.0f - box->center().y + 0.01f, 0.0f});
  engine.runSeconds(1.0);
  ASSERT_TRUE(heli->IsOnGround);

  // Lever up: off the ground within about two seconds.
  input.pressKey(Key::Space);
  double t = 0.0;
  while (heli->IsOnGround && t < 4.0) {
    engine.runFrames(1);
    t += 1.0 / 60.0;
  }
  EXPECT_LT(t, 2.5);
  engine.runSeconds(1.0);  // climb a little more, then hold the force
  input.releaseKey(Key::Space);
  engine.runSeconds(3.0);
  EXPECT_GT(body->position().y, 5.0f);

  // Full forward: a top speed a person can steer.
  input.pressKey(Key::W);
  engine.runSeconds(12.0);
  const float top = horizontalSpeed(*body);
  EXPECT_GT(top, 20.0f);
  EXPECT_LT(top, 35.0f);
  EXPECT_GT(body->position().y, 2.0f);

  // Let go: the drift dies down within a few seconds.
  input.releaseKey(Key::W);
  engine.runSeconds(5.0);
  EXPECT_LT(horizontalSpeed(*body), 0.25f * top);

  // The yaw stick turns it at a rate a person can aim with, and the turn dies down after.
  input.setAxis("Horizontal1", 1.0f);
  engine.runSeconds(3.0);
  const float yawRate = body->angularVelocity().y * 57.2958f;
  EXPECT_GT(yawRate, 15.0f);
  EXPECT_LT(yawRate, 90.0f);
  input.setAxis("Horizontal1", 0.0f);
  engine.runSeconds(3.0);
  EXPECT_LT(std::fabs(body->angularVelocity().y * 57.2958f), 0.25f * yawRate);

  // Lever down: back on the ground.
  input.pressKey(Key::C);
  engine.runSeconds(8.0);
  EXPECT_EQ(heli->EngineForce(), 0.0f);
  EXPECT_TRUE(heli->IsOnGround);
  EXPECT_LT(body->position().y, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryBus, BusFlight, ::testing::Range(0, kBuses));
