// Traffic car scripts on a tiny world: the braking alternation for the bus in front, a centre
// hit that skips the side rays, and the red-lamp watch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/traffic/check_signals.h"
#include "game/traffic/detect_player_ahead.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/path_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

using namespace sky;

namespace {

struct Street {
  Engine engine;
  SceneObject* car = nullptr;
  NavAgent* agent = nullptr;
  DetectPlayerAhead* detect = nullptr;

  Street() {
    PhysicsWorld::of(engine);
    car = engine.scene().create("car");
    car->setTag("trafic");
    agent = car->addComponent<NavAgent>();
    agent->setSpeed(6.0f);
    car->addComponent<PathMover>();  // no waypoints: it stands still, only its speed matters
    detect = car->addComponent<DetectPlayerAhead>();
    auto sight = [&](const char* name, float x, float yaw) {
      SceneObject* s = engine.scene().create(name, car);
      s->setLocalPosition({x, 0.5f, 2.0f});
      s->setLocalEulerAngles({0.0f, yaw, 0.0f});
      return refTo(s);
    };
    detect->center = sight("center", 0.0f, 0.0f);
    detect->left = sight("left", -0.8f, -30.0f);
    detect->right = sight("right", 0.8f, 30.0f);
  }
  SceneObject* box(const std::string& name, const std::string& tag, Vec3 at, Vec3 size,
                   SceneObject* parent = nullptr) {
    SceneObject* o = engine.scene().create(name, parent);
    o->setTag(tag);
    o->setLocalPosition(at);
    o->addComponent<BoxCollider>()->setSize(size);
    return o;
  }
  int speeeeedLines() {
    int n = 0;
    for (const auto& l : engine.log().takeNew()) n += l.rfind("speeeeed : ", 0) == 0 ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST(DetectPlayerAhead, BusFiveUnitsAheadAlternatesBrakeAndRelease) {
  Street s;
  s.box("bus", "Player", {0.0f, 0.5f, 8.5f}, {3.0f, 3.0f, 3.0f});  // near face 5 ahead
  s.engine.runFrame();
  s.engine.log().takeNew();
  EXPECT_FLOAT_EQ(s.detect->prevspeed, 6.0f);
  // The first frame braked; from there every frame flips, and each release writes one line
  // with the agent's speed at that moment (0, set by the brake).
  std::vector<float> speeds;
  int lines = 0;
  bool sawZeroLine = false;
  for (int f = 0; f < 6; ++f) {
    speeds.push_back(s.agent->speed());
    s.engine.runFrame();
    for (const auto& l : s.engine.log().takeNew()) {
      if (l.rfind("speeeeed : ", 0) == 0) {
        ++lines;
        sawZeroLine = sawZeroLine || l == "speeeeed : 0";
      }
    }
  }
  EXPECT_EQ(speeds, (std::vector<float>{0, 6, 0, 6, 0, 6}));
  EXPECT_EQ(lines, 3);
  EXPECT_TRUE(sawZeroLine);
}

TEST(DetectPlayerAhead, BusElevenUnitsAheadLeavesTheSpeed) {
  Street s;
  s.box("bus", "Player", {0.0f, 0.5f, 14.5f}, {3.0f, 3.0f, 3.0f});  // near face 11 ahead
  for (int f = 0; f < 6; ++f) {
    s.engine.runFrame();
    EXPECT_FLOAT_EQ(s.agent->speed(), 6.0f);
    EXPECT_FALSE(s.detect->playerdetected);
  }
  EXPECT_EQ(s.speeeeedLines(), 0);
}

// The bus stands where only the side rays reach it. With a building in the centre ray's way
// the side rays are never cast, so the car never brakes; without it the left ray sees the bus.
TEST(DetectPlayerAhead, CentreHitOnSomethingElseSkipsTheSideRays) {
  for (const bool building : {true, false}) {
    SCOPED_TRACE(building ? "building ahead" : "open road");
    Street s;
    SceneObject* bus = s.engine.scene().create("bus");
    bus->setTag("Player");
    bus->addComponent<RigidBody>()->setIsKinematic(true);
    s.box("sideL", "Untagged", {-4.5f, 0.5f, 8.5f}, {2.0f, 3.0f, 2.0f}, bus);
    s.box("sideR", "Untagged", {4.5f, 0.5f, 8.5f}, {2.0f, 3.0f, 2.0f}, bus);
    if (building) s.box("wall", "building", {0.0f, 0.5f, 6.0f}, {0.6f, 3.0f, 1.0f});
    s.agent->setSpeed(6.0f);
    bool braked = false;
    for (int f = 0; f < 4; ++f) {
      s.engine.runFrame();
      braked = braked || s.detect->playerdetected || s.agent->speed() == 0.0f;
      if (building) {
        EXPECT_FLOAT_EQ(s.agent->speed(), 6.0f);
      }
    }
    EXPECT_EQ(braked, !building);
  }
}

// A side ray's hit stands after its frame; a frame whose rays all miss leaves no hit behind.
TEST(DetectPlayerAhead, HitHoldsTheFramesLastAnswer) {
  Street s;
  SceneObject* bus = s.box("bus", "Player", {-4.5f, 0.5f, 8.5f}, {2.0f, 3.0f, 2.0f});
  s.engine.runFrame();  // the centre ray misses, the left one meets the bus
  EXPECT_EQ(s.detect->hit.object.get(), bus);
  EXPECT_GT(s.detect->hit.distance, 0.0f);
  bus->setLocalPosition({-4.5f, 0.5f, 40.0f});
  s.engine.runFrame();
  EXPECT_EQ(s.detect->hit.object.get(), nullptr);
  EXPECT_EQ(s.detect->hit.collider.get(), nullptr);
  EXPECT_EQ(s.detect->hit.distance, 0.0f);
}

namespace {
struct Watch {
  Engine engine;
  SceneObject* group = nullptr;
  checkSignals* watch = nullptr;

  Watch() : engine(config()) {
    group = engine.scene().create("group");
    for (const char* lamp : {"red", "yellow", "green"}) engine.scene().create(lamp, group);
    SceneObject* car = engine.scene().create("car");
    car->addComponent<NavAgent>();
    watch = car->addComponent<checkSignals>();
    engine.runFrame();
  }
  static EngineConfig config() {
    EngineConfig c;
    c.frameDt = 0.1f;
    c.fixedDt = 0.1f;
    return c;
  }
  void show(int lit) {
    for (int k = 0; k < 3; ++k) group->child(static_cast<size_t>(k))->setActive(k == lit);
  }
};
}  // namespace

TEST(CheckSignals, CheckSigWatchesOnlyARedGroup) {
  struct Case {
    const char* name;
    int lit;
    bool watches;
  };
  for (const Case& c : {Case{"red", 0, true}, Case{"yellow", 1, false}, Case{"green", 2, false}}) {
    SCOPED_TRACE(c.name);
    Watch w;
    checkSignals::StopAtSignal = false;
    w.show(c.lit);
    w.watch->CheckSig(w.group);
    EXPECT_EQ(checkSignals::StopAtSignal, c.watches);
    // Still set while the red lamp stays lit, over several polls.
    w.engine.runFrames(15);
    EXPECT_EQ(checkSignals::StopAtSignal, c.watches);
    if (!c.watches) continue;
    w.show(2);
    w.engine.runFrames(6);  // at most 0.5 s and one frame later
    EXPECT_FALSE(checkSignals::StopAtSignal);
  }
}
