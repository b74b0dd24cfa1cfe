// A car's sight line keeps its turn while the car drives straight and must still give the
// sight point's world pose to the bit after every kind of change that pose depends on.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "game/traffic/sight_line.h"
#include "platform/core/engine.h"

using namespace sky;

namespace {

// Compares bytes rather than values: 0.0f and -0.0f are equal under == but differ here, and a
// last-digit rounding difference fails as well.
bool sameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Step {
  std::string what;
  // Gets all four objects, so a step can change the point itself, either of its ancestors or its
  // parent.
  std::function<void(SceneObject& city, SceneObject& car, SceneObject& point, SceneObject& other)> change;
};

}  // namespace

TEST(SightLine, MatchesTheWorldPoseAfterEachChange) {
  Engine engine;
  SceneObject* city = engine.scene().create("city");
  SceneObject* car = engine.scene().create("car", city);
  SceneObject* other = engine.scene().create("other");
  SceneObject* point = engine.scene().create("left", car);
  point->setLocalPosition({-0.8f, 0.8f, 2.0f});
  // Both yaws turn about the same axis, so they add up: with the car at 37 and the city unturned,
  // the point faces 25 degrees. A direction that left out either turn would not match.
  point->setLocalEulerAngles({0.0f, -12.0f, 0.0f});
  car->setLocalEulerAngles({0.0f, 37.0f, 0.0f});
  other->setLocalPosition({5.0f, 1.0f, -3.0f});
  other->setLocalEulerAngles({10.0f, 200.0f, 0.0f});

  // The order matters, as each change builds on the ones before it. The turn back from the signed
  // zero, for one, differs from the rotation before it only in the sign of a zero, which a
  // comparison with == would take for no change.
  const std::vector<Step> steps = {
      {"first look", [](auto&, auto&, auto&, auto&) {}},
      {"drives straight", [](auto&, auto& c, auto&, auto&) { c.setLocalPosition(c.localPosition() + Vec3{0.3f, 0.0f, 0.7f}); }},
      {"drives on", [](auto&, auto& c, auto&, auto&) { c.setLocalPosition(c.localPosition() + Vec3{0.3f, 0.0f, 0.7f}); }},
      {"turns", [](auto&, auto& c, auto&, auto&) { c.setLocalEulerAngles({0.0f, 41.5f, 0.0f}); }},
      {"turns to a signed zero", [](auto&, auto& c, auto&, auto&) { c.setLocalRotation(Quat{1.0f, 0.0f, -0.0f, 0.0f}); }},
      {"turns back from it", [](auto&, auto& c, auto&, auto&) { c.setLocalRotation(Quat{1.0f, 0.0f, 0.0f, 0.0f}); }},
      {"grows", [](auto&, auto& c, auto&, auto&) { c.setLocalScale({1.5f, 1.0f, 2.0f}); }},
      {"its point slides", [](auto&, auto&, auto& p, auto&) { p.setLocalPosition({-0.9f, 0.8f, 2.1f}); }},
      {"its point turns", [](auto&, auto&, auto& p, auto&) { p.setLocalEulerAngles({0.0f, 15.0f, 0.0f}); }},
      {"the city above turns", [](auto& w, auto&, auto&, auto&) { w.setLocalEulerAngles({0.0f, 90.0f, 0.0f}); }},
      {"the point goes to another car", [](auto&, auto&, auto& p, auto& o) { p.setParent(&o, false); }},
      {"and becomes a root", [](auto&, auto&, auto& p, auto&) { p.setParent(nullptr, false); }},
      {"and comes back", [](auto&, auto& c, auto& p, auto&) { p.setParent(&c, false); }},
  };
  // One object serves all the steps, so whatever it keeps from an earlier look is still there when
  // the next change comes. A new one for each step could never be caught with a stale turn.
  SightLine line;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change(*city, *car, *point, *other);
    // Twice: once as the frame that sees the change, once as the frame after it.
    for (int look = 0; look < 2; ++look) {
      Vec3 origin, direction;
      line.aim(*point, origin, direction);
      EXPECT_TRUE(sameBits(origin, point->position()));
      EXPECT_TRUE(sameBits(direction, point->forward()));
      // Moves the car after each look without turning it, so while the point hangs under the car
      // the second look needs a new origin but the same direction.
      car->setLocalPosition(car->localPosition() + Vec3{0.0f, 0.0f, 0.25f});
    }
  }
}
