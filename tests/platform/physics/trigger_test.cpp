// Trigger pairs: begin, a step every physics step (the first included) and end; a trigger on a
// child of a body reaches the body's scripts; kinematic cars trip static triggers; a turned
// trigger turns its box.
#include <gtest/gtest.h>

#include "platform/nav/nav_agent.h"
#include "platform/nav/path_mover.h"
#include "tests/platform/physics/physics_fixture.h"

namespace sky::testing {
namespace {

TEST(PhysicsTrigger, BodyInsideFourTriggersGetsFourStepsPerStepAndOneEndOnLeavingOne) {
  PhysicsScene s;
  SceneObject* stop = s.object("stop", {0, 0, 0});
  const Vec3 corners[4] = {{-1, 0, -2}, {1, 0, -2}, {-1, 0, 2}, {1, 0, 2}};
  std::vector<SceneObject*> triggers;
  for (int i = 0; i < 4; ++i) {
    SceneObject* t = s.object("park" + std::to_string(i + 1), corners[i], stop);
    t->setTag("park" + std::to_string(i + 1));
    s.addBox(t, {0.5f, 0.5f, 0.5f}, true);
    triggers.push_back(t);
  }
  RigidBody* bus = s.bodyBox("bus", {0, 0, 0}, {3, 1, 5});
  bus->setUseGravity(false);
  auto* rec = bus->object().addComponent<Recorder>();

  s.frames(1);
  EXPECT_EQ(rec->count("triggerBegin"), 4);
  EXPECT_EQ(rec->count("triggerStep"), 4);  // the first step counts too
  rec->clear();
  s.frames(3);
  EXPECT_EQ(rec->count("triggerBegin"), 0);
  EXPECT_EQ(rec->count("triggerStep"), 12);
  std::vector<std::string> tags;
  for (int i = 8; i < 12; ++i) tags.push_back(rec->entries[static_cast<size_t>(i)].c.object->tag());
  std::sort(tags.begin(), tags.end());
  EXPECT_EQ(tags, (std::vector<std::string>{"park1", "park2", "park3", "park4"}));

  // Slide forward until the two back triggers are left behind.
  rec->clear();
  bus->setPosition({0, 0, 2.0f});
  s.frames(1);
  EXPECT_EQ(rec->count("triggerEnd"), 2);
  EXPECT_EQ(rec->count("triggerStep"), 2);
  rec->clear();
  s.frames(1);
  EXPECT_EQ(rec->count("triggerEnd"), 0);
  EXPECT_EQ(rec->count("triggerStep"), 2);
  EXPECT_EQ(bus->velocity(), Vec3(0.0f));  // triggers push nothing
}

TEST(PhysicsTrigger, TriggerOnAChildOfTheBusReachesTheBusScripts) {
  PhysicsScene s;
  SceneObject* zone = s.staticBox("zone", {0, 0, 5}, {2, 2, 2}, true);
  auto* zoneRec = zone->addComponent<Recorder>();
  RigidBody* bus = s.bodyBox("bus", {0, 0, 0}, {1, 1, 1});
  bus->setUseGravity(false);
  auto* busRec = bus->object().addComponent<Recorder>();
  SceneObject* sensor = s.object("sensor", {0, 0, 0}, &bus->object());
  s.addBox(sensor, {1, 1, 1}, true);
  auto* sensorRec = sensor->addComponent<Recorder>();

  s.frames(2);
  EXPECT_TRUE(busRec->entries.empty());  // its own sensor does not pair with it
  // The sensor reaches out to the zone; the bus's own box stays outside.
  sensor->setLocalPosition({0, 0, 4});
  s.frames(1);
  EXPECT_EQ(busRec->count("triggerBegin"), 1);
  EXPECT_EQ(sensorRec->count("triggerBegin"), 1);
  EXPECT_EQ(zoneRec->count("triggerBegin"), 1);
  ASSERT_EQ(zoneRec->entries.size(), 2u);
  const Collision& c = zoneRec->entries[0].c;
  EXPECT_EQ(c.object, sensor);
  EXPECT_EQ(c.body, bus);
  EXPECT_EQ(c.bodyObject, &bus->object());
  EXPECT_EQ(busRec->entries[0].c.ownCollider, sensor->getComponent<BoxCollider>());
}

TEST(PhysicsTrigger, KinematicCarCrossingAStaticTriggerGetsBeginAndEnd) {
  PhysicsScene s;
  SceneObject* line = s.staticBox("stopline", {0, 0, 5}, {4, 1, 0.5f}, true);
  line->setTag("sigstop");
  auto* lineRec = line->addComponent<Recorder>();
  SceneObject* car = s.object("car", {0, 0, 0});
  car->setTag("trafic");
  car->addComponent<NavAgent>()->setSpeed(5.0f);
  auto* mover = car->addComponent<PathMover>();
  mover->waypoints = {{0, 0, 10}, {0, 0, 0}};
  s.addBox(car, {1, 1, 2});
  auto* carRec = car->addComponent<Recorder>();
  ASSERT_NE(car->getComponent<RigidBody>(), nullptr);
  EXPECT_TRUE(car->getComponent<RigidBody>()->isKinematic());

  s.frames(100);  // 2 s at 5 m/s: reaches the far end, crossing the line once
  EXPECT_NEAR(car->position().z, 10.0f, 1e-3f);
  EXPECT_EQ(carRec->count("triggerBegin"), 1);
  EXPECT_EQ(carRec->count("triggerEnd"), 1);
  EXPECT_EQ(lineRec->count("triggerBegin"), 1);
  EXPECT_EQ(lineRec->count("triggerEnd"), 1);
  // Steps while overlapping: the car's 2 m plus the line's 0.5 m at 0.1 m per step.
  EXPECT_NEAR(carRec->count("triggerStep"), 25, 1);
  EXPECT_EQ(lineRec->entries.front().c.object, car);
  EXPECT_EQ(lineRec->entries.front().c.body, car->getComponent<RigidBody>());
}

// A trigger turned in place turns its box and its offset centre, on every turn: a long box
// reaching out along x, turned a quarter, reaches one of two marks on z; turned back it leaves
// it. On a kinematic body (a traffic car's zone) and alone.
TEST(PhysicsTrigger, ATurnedTriggerTurnsItsBoxOnEveryTurn) {
  for (const bool onKinematicBody : {true, false}) {
    SCOPED_TRACE(onKinematicBody);
    PhysicsScene s;
    std::vector<Recorder*> marks;
    for (const float z : {4.5f, -4.5f}) {
      RigidBody* mark = s.bodyBox("mark", {0, 0, z}, {1, 1, 1}, true);
      marks.push_back(mark->object().addComponent<Recorder>());
    }
    auto count = [&marks](const std::string& kind) {
      return marks[0]->count(kind) + marks[1]->count(kind);
    };
    SceneObject* arm = s.object("arm", {0, 0, 0});
    if (onKinematicBody) arm->addComponent<RigidBody>()->setIsKinematic(true);
    s.addBox(arm, {6, 1, 1}, true)->setCenter({3, 0, 0});  // x from 0 to 6: misses both
    const Quat towards = math::euler(0.0f, 90.0f, 0.0f);
    const Quat away = arm->rotation();
    s.frames(2);
    arm->setPosition({0, 0.01f, 0});  // driven a little before it turns, as a car is
    s.frames(2);
    EXPECT_EQ(count("triggerBegin"), 0);
    for (int turn = 1; turn <= 2; ++turn) {
      arm->setRotation(towards);
      s.frames(2);
      EXPECT_EQ(count("triggerBegin"), turn);
      arm->setRotation(away);
      s.frames(2);
      EXPECT_EQ(count("triggerEnd"), turn);
    }
  }
}

// Leaving the world ends every pair; the end follows the next step, to the live sides only.
TEST(PhysicsTrigger, DeactivatingOrDestroyingEndsItsPairsForTheLiveSide) {
  struct Case {
    const char* name;
    int how;  // 0 deactivate the trigger, 1 destroy it, 2 disable only its collider
  };
  for (const Case& k : {Case{"deactivate", 0}, Case{"destroy", 1}, Case{"disable", 2}}) {
    SCOPED_TRACE(k.name);
    PhysicsScene s;
    SceneObject* zone = s.staticBox("zone", {0, 0, 0}, {2, 2, 2}, true);
    auto* zoneRec = zone->addComponent<Recorder>();
    const auto keepZone = zone->shared_from_this();  // its recorder stays readable when destroyed
    RigidBody* bus = s.bodyBox("bus", {0, 0, 0}, {1, 1, 1});
    bus->setUseGravity(false);
    auto* busRec = bus->object().addComponent<Recorder>();
    s.frames(2);
    ASSERT_EQ(busRec->count("triggerBegin"), 1);
    busRec->clear();
    zoneRec->clear();

    if (k.how == 0) zone->setActive(false);
    if (k.how == 1) zone->destroy();
    if (k.how == 2) zone->getComponent<BoxCollider>()->setEnabled(false);
    s.frames(1);
    EXPECT_EQ(busRec->count("triggerEnd"), 1);
    EXPECT_EQ(busRec->count("triggerStep"), 0);
    // The zone's own scripts hear of it only while they are still live.
    EXPECT_EQ(zoneRec->count("triggerEnd"), k.how == 2 ? 1 : 0);
    s.frames(3);
    EXPECT_EQ(busRec->count("triggerEnd"), 1);
    EXPECT_EQ(busRec->count("triggerBegin"), 0);
    if (k.how == 0) {
      zone->setActive(true);  // back: a fresh begin
      s.frames(1);
      EXPECT_EQ(busRec->count("triggerBegin"), 1);
    }
  }
}

TEST(PhysicsTrigger, DeactivatedBodyEndsItsContactsWithTheGround) {
  PhysicsScene s;
  SceneObject* ground = s.ground();
  auto* groundRec = ground->addComponent<Recorder>();
  RigidBody* crate = s.bodyBox("crate", {0, 0.5f, 0}, {1, 1, 1});
  auto* crateRec = crate->object().addComponent<Recorder>();
  s.frames(10);
  ASSERT_EQ(groundRec->count("contactBegin"), 1);
  crate->object().setActive(false);
  s.frames(2);
  EXPECT_EQ(groundRec->count("contactEnd"), 1);
  EXPECT_EQ(crateRec->count("contactEnd"), 0);  // inactive scripts get nothing
}

}  // namespace
}  // namespace sky::testing
