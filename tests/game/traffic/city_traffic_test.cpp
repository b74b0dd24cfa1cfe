// The generated city's traffic: cars stop at the stop line while their group shows red, the
// cars behind queue, all drive on at green, and no two cars ever drive through each other.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/traffic/traffic_hold.h"
#include "platform/nav/path_mover.h"
#include "tests/e2e/level_game.h"

namespace sky::test {

namespace {
struct Car {
  SceneObject* obj;
  PathMover* mover;
  TrafficHold* hold;
};

std::vector<Car> cityCars(Engine& e) {
  std::vector<Car> cars;
  SceneObject* traffic = nullptr;
  for (const auto& r : e.scene().roots()) {
    if (r->name() == "Traffic") traffic = r.get();
  }
  if (traffic == nullptr) return cars;
  for (const auto& c : traffic->children()) {
    cars.push_back({c.get(), c->getComponent<PathMover>(), c->getComponent<TrafficHold>()});
  }
  return cars;
}

float flatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

TEST(CityTraffic, CarsQueueAtRedAndDriveOnAtGreen) {
  LevelGame g;
  g.store->setInt("levelno", 1);
  ASSERT_TRUE(g.engine->loadNow(0)) << g.engine->lastError();
  g.engine->runFrame();
  std::vector<Car> cars = cityCars(*g.engine);
  ASSERT_GE(cars.size(), 20u);
  for (const Car& c : cars) {
    ASSERT_NE(c.mover, nullptr);
    ASSERT_NE(c.hold, nullptr);
  }

  int redStops = 0, queuedBehindRed = 0, droveOnAtGreen = 0;
  float closest = std::numeric_limits<float>::max();
  std::string closestWhen;
  std::vector<bool> wasAtRed(cars.size(), false);
  std::vector<Vec3> heldAt(cars.size());
  const int frames = static_cast<int>(150.0 * 60.0);
  for (int f = 0; f < frames; ++f) {
    g.engine->runFrame();
    for (size_t i = 0; i < cars.size(); ++i) {
      const Car& c = cars[i];
      const Vec3 p = c.obj->position();
      for (size_t k = i + 1; k < cars.size(); ++k) {
        const float d = flatDistance(p, cars[k].obj->position());
        if (d < closest) {
          closest = d;
          closestWhen = "frame " + std::to_string(f) + ": " + c.obj->name() + " and " + cars[k].obj->name();
        }
      }
      const bool atRed = c.hold->heldAtSignal();
      if (atRed && !wasAtRed[i]) {
        ++redStops;
        heldAt[i] = p;
      }
      if (atRed) {
        // Held: it does not creep over the line.
        EXPECT_LT(flatDistance(p, heldAt[i]), 0.01f) << c.obj->name();
      }
      if (!atRed && wasAtRed[i]) ++droveOnAtGreen;
      wasAtRed[i] = atRed;
    }
    // A car held in a queue right behind a car that waits at red.
    for (const Car& c : cars) {
      if (!c.mover->heldBy("queue")) continue;
      for (const Car& o : cars) {
        if (&o != &c && o.hold->heldAtSignal() && flatDistance(c.obj->position(), o.obj->position()) < 8.0f) {
          ++queuedBehindRed;
        }
      }
    }
  }
  EXPECT_GT(redStops, 10);
  EXPECT_GT(droveOnAtGreen, 10);
  EXPECT_GT(queuedBehindRed, 0);
  // Car boxes are 2 x 4.4 m: centres closer than that would be overlapping bodies.
  EXPECT_GT(closest, 2.5f) << closestWhen;
  // Nothing stays stuck: every car has moved well away from where it stood a minute ago.
  std::vector<Vec3> before;
  for (const Car& c : cars) before.push_back(c.obj->position());
  g.engine->runSeconds(60.0);
  for (size_t i = 0; i < cars.size(); ++i) {
    EXPECT_GT(flatDistance(before[i], cars[i].obj->position()), 1.0f) << cars[i].obj->name() << " stuck";
  }
}

}  // namespace sky::test
