/*
 * Puts together a box-shaped bus with its flight controller, rotors and engine sound, inside an
 * engine that has Input and physics, plus a store on request. The constructor wires the tree first
 * and adds it to the scene last, so the scene never holds a half-linked bus. A test then sets
 * input, advances time with steps and reads the outcome through raw pointers into that tree, which
 * must not be used after the rig is gone.
 */
#pragma once
// A small flying bus built by hand for the flight tests: one physics step per frame.
#include <memory>

#include "game/flight/control_panel.h"
#include "game/flight/helicopter_controller.h"
#include "game/flight/heli_rotor_controller.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/sound/sound_source.h"

namespace sky::test {

// With frame and fixed step both at 0.02 s, 50 frames make one second of flight.
inline EngineConfig oneStepPerFrame() {
  EngineConfig cfg;
  cfg.frameDt = 0.02f;
  cfg.fixedDt = 0.02f;
  return cfg;
}

struct BusRig {
  // With `withStore` an in-memory store too, for the scripts that read saved settings.
  explicit BusRig(bool airborne, Vec3 start = Vec3{0.0f, 10.0f, 0.0f}, bool withStore = false)
      : built(assembleEngine(rigConfig(withStore))) {

    auto root = SceneObject::make("Bus");
    root->setLocalPosition(start);
    panel = root->addComponent<ControlPanel>();
    body = root->addComponent<RigidBody>();
    auto* box = root->addComponent<BoxCollider>();
    box->setSize(Vec3{2.0f, 2.0f, 4.0f});
    heli = root->addComponent<HelicopterController>();
    auto* mainObj = root->addChild(SceneObject::make("MainRotor"));
    mainRotor = mainObj->addComponent<HeliRotorController>();
    mainRotor->RotateAxis = HeliRotorController::Axis::Y;
    auto* subObj = root->addChild(SceneObject::make("SubRotor"));
    subRotor = subObj->addComponent<HeliRotorController>();
    nos = root->addChild(SceneObject::make("Nos"));
    nos->setActive(false);
    auto* soundObj = root->addChild(SceneObject::make("EngineSound"));
    engineSound = soundObj->addComponent<SoundSource>();

    body->setMass(1000.0f);
    // Without angular drag the body's own damping takes nothing off a turn rate that a test
    // measures.
    body->setAngularDrag(0.0f);
    heli->HelicopterModel = refTo(body);
    heli->ControlPanel = refTo(panel);
    heli->MainRotorController = refTo(mainRotor);
    heli->SubRotorController = refTo(subRotor);
    heli->NosParticles = refTo(nos);
    heli->HelicopterSound = refTo(engineSound);
    // Gravity is off and the ground flag is cleared by hand, so the bus does not sink from its
    // start height before a key is pressed.
    if (airborne) {
      body->setUseGravity(false);
      heli->IsOnGround = false;
    }
    bus = engine.scene().add(root);
  }

  // A static ground slab whose top is at y = 0.
  SceneObject* addGround(const char* tag = "ground") {
    SceneObject* g = engine.scene().create("Ground");
    g->setTag(tag);
    // The slab is 1 high, so its top is at -0.5 + 0.5 = 0; it reaches 100 from the origin along x
    // and z, and a bus drifting further has no ground below it.
    g->setLocalPosition(Vec3{0.0f, -0.5f, 0.0f});
    g->addComponent<BoxCollider>()->setSize(Vec3{200.0f, 1.0f, 200.0f});
    return g;
  }

  void steps(int n) { engine.runFrames(n); }

  // The Input and the physics world the flight scripts reach.
  AssembledEngine built;
  // The engine, input and world members are initialised from built, so built must stay declared
  // above them.
  Engine& engine = *built;
  Input* input = built.input;
  PhysicsWorld* world = built.physics;

  // Static because the constructor calls it to initialise built, before the members below have
  // their values.
  static AssemblyConfig rigConfig(bool withStore) {
    AssemblyConfig c = AssemblyConfig::bare(oneStepPerFrame());
    c.input = c.physics = true;
    if (withStore) c.store = StoreBackEnd::InMemory;
    return c;
  }
  SceneObject* bus = nullptr;
  RigidBody* body = nullptr;
  ControlPanel* panel = nullptr;
  HelicopterController* heli = nullptr;
  HeliRotorController* mainRotor = nullptr;
  HeliRotorController* subRotor = nullptr;
  SceneObject* nos = nullptr;
  SoundSource* engineSound = nullptr;
};

}  // namespace sky::test
