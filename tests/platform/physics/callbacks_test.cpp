// Scripts may change the world from inside a callback; and the scene data sees every field.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/data/type_registry.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/path_mover.h"
#include "tests/platform/physics/physics_fixture.h"

namespace sky::testing {
namespace {

// On entering a zone: switches the zone off and destroys its own object.
struct Vandal : Component {
  int begins = 0;
  void onTriggerBegin(const Collision& c) override {
    ++begins;
    c.object->setActive(false);
    object().destroy();
  }
};

TEST(PhysicsCallbacks, ACallbackMayDeactivateTheOtherSideAndDestroyItsOwnObject) {
  PhysicsScene s;
  SceneObject* zoneA = s.staticBox("a", {0, 0, 0}, {2, 2, 2}, true);
  SceneObject* zoneB = s.staticBox("b", {0, 0, 0.5f}, {2, 2, 2}, true);
  auto* recA = zoneA->addComponent<Recorder>();
  auto* recB = zoneB->addComponent<Recorder>();
  RigidBody* bus = s.bodyBox("bus", {0, 0, 0}, {1, 1, 1});
  bus->setUseGravity(false);
  auto* vandal = bus->object().addComponent<Vandal>();
  const auto keep = bus->object().shared_from_this();
  s.frames(3);
  // The first begin deactivates zone a and destroys the bus; from then on the bus is gone.
  EXPECT_EQ(vandal->begins, 1);
  EXPECT_FALSE(zoneA->active());
  EXPECT_TRUE(zoneB->active());
  EXPECT_EQ(recB->count("triggerBegin"), 1);
  EXPECT_EQ(recB->count("triggerEnd"), 1);  // the bus left with its destruction
  EXPECT_EQ(recA->count("triggerEnd"), 0);  // a was switched off before it could hear
  RaycastHit hit;
  EXPECT_FALSE(s.world.raycast({0, 0, -5}, {0, 0, 1}, 3.5f, hit));
}

// Listeners with a body for only some callbacks: the world calls a component only for those
// it has, and each must still hear every one of them.
struct Heard : Component {
  std::vector<std::string>* log = nullptr;
  void note(const char* what) { log->push_back(what); }
};
struct StepOnly : Heard {
  void onTriggerStep(const Collision&) override { note("step"); }
};
struct EndOnly : Heard {
  void onTriggerEnd(const Collision&) override { note("end"); }
};
struct ContactEndOnly : Heard {
  void onContactEnd(const Collision&) override { note("contactEnd"); }
};
struct StepInherited : StepOnly {};  // its base's body counts as its own
class StepPrivately : public Heard {
  void onTriggerStep(const Collision&) override { note("private step"); }
};

TEST(PhysicsCallbacks, AComponentHearsEveryCallbackItHasABodyFor) {
  PhysicsScene s;
  s.ground();
  SceneObject* zone = s.staticBox("zone", {0, 2, 0}, {2, 2, 2}, true);
  RigidBody* bus = s.bodyBox("bus", {0, 2, 0}, {1, 1, 1});
  bus->setUseGravity(false);
  std::vector<std::string> heard;
  auto listen = [&](auto* c) { c->log = &heard; };
  listen(zone->addComponent<StepOnly>());
  listen(zone->addComponent<EndOnly>());
  listen(zone->addComponent<StepInherited>());
  listen(zone->addComponent<StepPrivately>());
  s.frames(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"step", "step", "private step", "step", "step", "private step"}));
  heard.clear();
  // Dropped onto the ground, away from the zone: the zone hears the end; the bus's listener
  // hears the end of its touch with the ground once it is lifted off again.
  listen(bus->object().addComponent<ContactEndOnly>());
  bus->setUseGravity(true);
  bus->object().setPosition({10, 0.5f, 0});
  s.frames(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"end"}));
  heard.clear();
  bus->setUseGravity(false);
  bus->object().setPosition({10, 5, 0});
  s.frames(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"contactEnd"}));
}

template <class T>
std::vector<std::string> fieldNames() {
  TypeInfo info;
  TypeBuilder<T> b(info);
  T::reflect(b);
  std::vector<std::string> names;
  for (const auto& f : info.fields) names.push_back(f.name);
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PhysicsCallbacks, ComponentsRegisterTheirSceneFields) {
  using V = std::vector<std::string>;
  EXPECT_EQ(fieldNames<RigidBody>(), (V{"angularDrag", "drag", "isKinematic", "mass", "useGravity"}));
  EXPECT_EQ(fieldNames<BoxCollider>(), (V{"center", "isTrigger", "size"}));
  EXPECT_EQ(fieldNames<SphereCollider>(), (V{"center", "isTrigger", "radius"}));
  EXPECT_EQ(fieldNames<CapsuleCollider>(), (V{"center", "direction", "height", "isTrigger", "radius"}));
  EXPECT_EQ(fieldNames<NavAgent>(), (V{"angularSpeed", "speed"}));
  EXPECT_EQ(fieldNames<PathMover>(),
            (V{"holdWhileTouching", "reachDistance", "waypointObjects", "waypoints"}));

  TypeInfo info;
  TypeBuilder<BoxCollider> b(info);
  BoxCollider::reflect(b);
  BoxCollider box;
  box.setSize({1, 2, 3});
  for (const auto& f : info.fields) {
    if (f.name == "size") {
      EXPECT_EQ(f.write(box), Json::array({1.0, 2.0, 3.0}));
    }
  }
}

}  // namespace
}  // namespace sky::testing
