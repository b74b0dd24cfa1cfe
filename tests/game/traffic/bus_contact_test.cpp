// A traffic car that runs into the parked bus: it stands while they touch, also with its own
// brake-and-release for the bus ahead running, and drives on with the speed the bus's rules
// recorded once the bus has gone.
#include <gtest/gtest.h>

#include <string>

#include "game/mission/checkparking.h"
#include "game/traffic/detect_player_ahead.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/path_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

using namespace sky;

namespace {

struct Road {
  Engine engine;
  SceneObject* car = nullptr;
  NavAgent* agent = nullptr;
  SceneObject* bus = nullptr;
  RigidBody* busBody = nullptr;
  checkparking* rules = nullptr;

  explicit Road(bool seesTheBus) {
    PhysicsWorld::of(engine);
    checkparking::parksucces = false;
    checkparking::passengerloadcount = 0;
    // The bus parked across the lane, 12 m ahead of the car.
    bus = engine.scene().create("bus");
    bus->setTag("Player");
    bus->setPosition({0.0f, 1.0f, 12.0f});
    busBody = bus->addComponent<RigidBody>();
    busBody->setUseGravity(false);
    bus->addComponent<BoxCollider>()->setSize({10.0f, 2.0f, 2.6f});
    rules = bus->addComponent<checkparking>();
    rules->passengerloaded = true;  // nothing to board here

    car = engine.scene().create("car");
    car->setTag("trafic");
    car->setPosition({0.0f, 0.8f, 0.0f});
    agent = car->addComponent<NavAgent>();
    agent->setSpeed(4.0f);
    auto* mover = car->addComponent<PathMover>();
    mover->waypoints = {{0.0f, 0.8f, 200.0f}};
    mover->holdWhileTouching = "Player";
    auto* box = car->addComponent<BoxCollider>();
    box->setSize({2.0f, 1.6f, 4.4f});
    box->setIsTrigger(true);
    if (seesTheBus) {
      auto* detect = car->addComponent<DetectPlayerAhead>();
      for (auto [name, field] : {std::pair{"center", &detect->center}, std::pair{"left", &detect->left},
                                 std::pair{"right", &detect->right}}) {
        SceneObject* s = engine.scene().create(name, car);
        s->setLocalPosition({0.0f, 0.0f, 2.0f});
        *field = refTo(s);
      }
    }
  }
  float z() const { return car->position().z; }
};

TEST(TrafficContact, CarHaltsAtTheBusAndDrivesOnWithItsRecordedSpeed) {
  struct Case {
    bool seesTheBus;
    float speed;  // set on its way, after its first second at 4 m/s
  };
  // The slowed car: what it resumes with is its speed at the contact, not the one it set out at.
  for (Case c : {Case{false, 4.0f}, Case{true, 4.0f}, Case{false, 2.5f}}) {
    SCOPED_TRACE(std::string(c.seesTheBus ? "with its sight rays" : "blind") + " at " +
                 std::to_string(c.speed));
    Road r(c.seesTheBus);
    r.engine.runSeconds(1.0);
    r.car->getComponent<PathMover>()->ChangeSpeed(c.speed);
    // Drive up to the bus: its near face is at 10.7, the car's front 2.2 ahead of its centre.
    for (int i = 0; i < 60 * 10 && r.z() < 9.0f; ++i) r.engine.runFrame();
    r.engine.runSeconds(1.0);
    const float stoppedAt = r.z();
    EXPECT_GT(stoppedAt, 8.0f);
    EXPECT_LT(stoppedAt, 8.6f);  // its trigger just reaches the bus
    EXPECT_FLOAT_EQ(r.rules->traficspeed, c.speed);
    r.engine.runSeconds(3.0);
    EXPECT_NEAR(r.z(), stoppedAt, 1e-4f) << "drove into the parked bus";

    // The bus lifts off: the contact ends and the car drives on at the speed it had.
    r.busBody->setPosition({0.0f, 30.0f, 12.0f});
    r.engine.runSeconds(0.1);
    EXPECT_FLOAT_EQ(r.agent->speed(), c.speed);
    const float from = r.z();
    r.engine.runSeconds(2.0);
    EXPECT_NEAR(r.z() - from, 2.0f * c.speed, 0.2f);
  }
}

}  // namespace
