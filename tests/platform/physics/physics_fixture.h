#pragma once
// Tiny scenes for the physics tests: one physics step per frame, helpers that build boxes and
// bodies, and a component that records every contact and trigger callback it receives.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace sky::testing {

struct Recorder : Component {
  struct Entry {
    std::string kind;
    Collision c;
  };
  std::vector<Entry> entries;
  void onContactBegin(const Collision& c) override { entries.push_back({"contactBegin", c}); }
  void onContactEnd(const Collision& c) override { entries.push_back({"contactEnd", c}); }
  void onTriggerBegin(const Collision& c) override { entries.push_back({"triggerBegin", c}); }
  void onTriggerStep(const Collision& c) override { entries.push_back({"triggerStep", c}); }
  void onTriggerEnd(const Collision& c) override { entries.push_back({"triggerEnd", c}); }
  int count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : entries) n += e.kind == kind ? 1 : 0;
    return n;
  }
  void clear() { entries.clear(); }
};

inline EngineConfig oneStepPerFrame() {
  EngineConfig c;
  c.frameDt = 0.02f;
  c.fixedDt = 0.02f;
  return c;
}

struct PhysicsScene {
  Engine engine{oneStepPerFrame()};
  PhysicsWorld& world = PhysicsWorld::of(engine);

  SceneObject* object(const std::string& name, Vec3 pos, SceneObject* parent = nullptr) {
    SceneObject* o = engine.scene().create(name, parent);
    o->setPosition(pos);
    return o;
  }
  BoxCollider* addBox(SceneObject* o, Vec3 size, bool trigger = false) {
    auto* b = o->addComponent<BoxCollider>();
    b->setSize(size);
    b->setIsTrigger(trigger);
    return b;
  }
  SceneObject* staticBox(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false) {
    SceneObject* o = object(name, pos);
    addBox(o, size, trigger);
    return o;
  }
  // A dynamic (or kinematic) body with one box collider on the same object.
  RigidBody* bodyBox(const std::string& name, Vec3 pos, Vec3 size, bool kinematic = false) {
    SceneObject* o = object(name, pos);
    auto* rb = o->addComponent<RigidBody>();
    rb->setIsKinematic(kinematic);
    addBox(o, size);
    return rb;
  }
  SceneObject* ground() { return staticBox("ground", {0, -0.5f, 0}, {100, 1, 100}); }
  void frames(int n) { engine.runFrames(n); }
};

}  // namespace sky::testing
