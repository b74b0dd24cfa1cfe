// The queue hold looks only at the cars filed near each car: over many random placements it
// must hold exactly the cars that a check of every pair holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "game/traffic/traffic_hold.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/nav/path_mover.h"

namespace sky::test {
namespace {

struct Street {
  Engine engine;
  std::vector<TrafficHold*> holds;
  std::vector<PathMover*> movers;

  TrafficHold* car(Vec3 at, float yaw) {
    SceneObject* o = engine.scene().create("car");
    o->setPosition(at);
    o->setEulerAngles({0.0f, yaw, 0.0f});
    movers.push_back(o->addComponent<PathMover>());  // no waypoints: it stands still
    holds.push_back(o->addComponent<TrafficHold>());
    return holds.back();
  }
  // Which cars some other car holds, by every pair.
  std::vector<bool> heldByAnyPair() const {
    std::vector<bool> out;
    for (const TrafficHold* a : holds) {
      bool held = false;
      for (const TrafficHold* b : holds) held = held || (a != b && a->mustYieldTo(*b));
      out.push_back(held);
    }
    return out;
  }
  std::vector<bool> queued() const {
    std::vector<bool> out;
    for (const PathMover* m : movers) out.push_back(m->heldBy("queue"));
    return out;
  }
};

TEST(TrafficHoldNear, HoldsTheSameCarsAsEveryPairOverRandomPlacements) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int held = 0, free = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    Street s;
    // Dense to sparse, so that cells hold from none to many cars; headings on the grid of the
    // streets and anywhere; now and then a car with a longer gap or a wider strip.
    const float side = 20.0f + 10.0f * static_cast<float>(round % 12);
    for (int i = 0; i < 80; ++i) {
      const float yaw = round % 2 == 0 ? 90.0f * std::floor(unit(rng) * 4.0f) : 360.0f * unit(rng);
      TrafficHold* h = s.car({side * unit(rng) - side / 2, 0.0f, side * unit(rng) - side / 2}, yaw);
      if (i % 17 == 3) h->gap = 7.5f + 30.0f * unit(rng);
      if (i % 23 == 5) h->width = 3.2f + 10.0f * unit(rng);
    }
    s.engine.runFrames(2);
    const std::vector<bool> want = s.heldByAnyPair();
    ASSERT_EQ(s.queued(), want);
    for (bool b : want) (b ? held : free) += 1;
  }
  // The placements exercise both answers.
  EXPECT_GT(held, 500);
  EXPECT_GT(free, 500);
}

TEST(TrafficHoldNear, KeepsHoldingTheSameCarsAsCarsJumpAcrossCells) {
  // Cars jumping now and then into parts of the city where no car stood before, so cells and
  // their neighbourhoods are made while others are in use.
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Street s;
  for (int i = 0; i < 60; ++i) {
    s.car({40.0f * unit(rng), 0.0f, 40.0f * unit(rng)}, 90.0f * std::floor(unit(rng) * 4.0f));
  }
  s.engine.runFrames(2);
  int held = 0;
  for (int frame = 0; frame < 12; ++frame) {
    SCOPED_TRACE(frame);
    const float side = 40.0f + 25.0f * static_cast<float>(frame);
    for (size_t i = static_cast<size_t>(frame) % 3; i < s.holds.size(); i += 3) {
      s.holds[i]->object().setPosition({side * unit(rng) - 20.0f, 0.0f, side * unit(rng) - 20.0f});
    }
    s.engine.runFrames(1);
    const std::vector<bool> want = s.heldByAnyPair();
    ASSERT_EQ(s.queued(), want);
    for (bool b : want) held += b ? 1 : 0;
  }
  EXPECT_GT(held, 20);  // the check is not won by holding no one
}

TEST(TrafficHoldNear, FollowsCarsMovedByHandAndOddSettings) {
  Street s;
  TrafficHold* behind = s.car({0, 0, 0}, 0.0f);
  TrafficHold* ahead = s.car({0, 0, 200}, 0.0f);
  TrafficHold* lost = s.car({std::numeric_limits<float>::quiet_NaN(), 0, 0}, 0.0f);
  s.engine.runFrames(2);
  EXPECT_EQ(s.queued(), (std::vector<bool>{false, false, false}));
  // Teleported to just in front, from a far cell: the next step sees it there.
  ahead->object().setPosition({0, 0, 5});
  s.engine.runFrames(1);
  EXPECT_EQ(s.queued(), (std::vector<bool>{true, false, false}));
  // A strip longer than many cells reaches a car far ahead.
  ahead->object().setPosition({0, 0, 300});
  behind->gap = 400.0f;
  s.engine.runFrames(1);
  EXPECT_EQ(s.queued(), (std::vector<bool>{true, false, false}));
  // A NaN gap holds nobody; a car without a place is never held nor holds.
  behind->gap = std::numeric_limits<float>::quiet_NaN();
  lost->object().setPosition({0, 0, std::numeric_limits<float>::infinity()});
  s.engine.runFrames(1);
  EXPECT_EQ(s.queued(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(s.queued(), s.heldByAnyPair());
}

TEST(TrafficHoldNear, FollowsACarTurnedWhereItStands) {
  // Only the rotation changes: the heading the rule reads must be the new one each time.
  Street s;
  TrafficHold* turner = s.car({0, 0, 0}, 0.0f);
  s.car({0, 0, 5}, 90.0f);
  s.engine.runFrames(2);
  EXPECT_EQ(s.queued(), (std::vector<bool>{true, false}));
  const struct {
    float yaw;
    bool held;
  } turns[] = {{180.0f, false}, {0.0f, true}, {90.0f, false}, {-10.0f, true}};
  for (const auto& t : turns) {
    SCOPED_TRACE(t.yaw);
    turner->object().setEulerAngles({0.0f, t.yaw, 0.0f});
    s.engine.runFrames(1);
    EXPECT_EQ(s.queued()[0], t.held);
    EXPECT_EQ(s.queued(), s.heldByAnyPair());
  }
}

}  // namespace
}  // namespace sky::test
