// Rays against boxes: the edge cases of the slab test, triggers the traffic rays need, and the
// same answers as Bullet's own ray test over many random rays and boxes.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_fixture.h"

namespace sky::testing {
namespace {

struct Case {
  const char* what;
  Vec3 from, dir;
  float reach;
  const char* hits;  // object name, or "" for a miss
  float distance;
  Vec3 normal;  // zero where it may be either face's (an edge, a corner)
};

TEST(PhysicsRayBox, EdgeCasesOfTheSlabTest) {
  PhysicsScene s;
  s.staticBox("block", {0, 0, 10}, {2, 2, 2});
  s.staticBox("back", {0, 0, 20}, {2, 2, 2});
  SceneObject* turned = s.staticBox("turned", {30, 0, 10}, {2, 2, 2});
  turned->setEulerAngles({0, 45, 0});
  s.staticBox("thin", {-30, 0, 10}, {4, 4, 0.001f});
  const float r2 = std::sqrt(2.0f);
  const Case cases[] = {
      {"head on", {0, 0, 0}, {0, 0, 1}, 50, "block", 9, {0, 0, -1}},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, 50, "block", 9, {0, 0, -1}},
      {"from the far side", {0, 0, 30}, {0, 0, -1}, 50, "back", 9, {0, 0, 1}},
      {"starting inside goes on to the next", {0, 0, 10}, {0, 0, 1}, 50, "back", 9, {0, 0, -1}},
      {"starting on the face counts as inside", {0, 0, 9}, {0, 0, 1}, 50, "back", 10, {0, 0, -1}},
      {"ends just short", {0, 0, 0}, {0, 0, 1}, 8.99f, "", 0, {}},
      {"reaches the face exactly", {0, 0, 0}, {0, 0, 1}, 9.0f, "", 0, {}},
      // Running along a face, in its plane, does not enter the box.
      {"parallel, in the face's plane", {1, 0, 0}, {0, 0, 1}, 50, "", 0, {}},
      {"parallel, just inside", {0.99f, 0, 0}, {0, 0, 1}, 50, "block", 9, {0, 0, -1}},
      {"parallel, just outside", {1.01f, 0, 0}, {0, 0, 1}, 50, "", 0, {}},
      {"grazing an edge", {0, 0, 8}, {1, 0, 1}, 50, "block", r2, {}},
      {"passing an edge by a centimetre", {0.02f, 0, 8}, {1, 0, 1}, 50, "", 0, {}},
      {"entering by an edge", {2, 0, 8}, {-1, 0, 1}, 50, "block", r2, {}},
      {"at a slant through a face", {0, -1, 0}, {0, 0.1f, 1}, 50, "block", 9 * std::sqrt(1.01f), {0, 0, -1}},
      {"looking away", {0, 0, 0}, {0, 0, -1}, 50, "", 0, {}},
      {"a turned box meets it by its corner", {30, 0, 0}, {0, 0, 1}, 50, "turned", 10 - r2, {}},
      {"a box a millimetre thin", {-30, 0, 0}, {0, 0, 1}, 50, "thin", 9.9995f, {0, 0, -1}},
      {"straight down past everything", {5, 10, 5}, {0, -1, 0}, 50, "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool got = s.world.raycast(c.from, c.dir, c.reach, hit);
    ASSERT_EQ(got, std::string(c.hits) != "");
    if (!got) continue;
    EXPECT_EQ(hit.object->name(), c.hits);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    if (c.normal != Vec3(0.0f)) {
      EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-3f);
      EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-3f);
      EXPECT_NEAR(hit.normal.z, c.normal.z, 1e-3f);
    } else {
      EXPECT_LT(glm::dot(hit.normal, c.dir), 0.0f);
    }
    const Vec3 expectPoint = c.from + glm::normalize(c.dir) * c.distance;
    EXPECT_NEAR(glm::length(hit.point - expectPoint), 0.0f, 1e-3f);
  }
}

// The stop lines (static triggers) and the cars (a kinematic body carrying a trigger box, its
// sight points inside) are what the bus's and the cars' rays look for.
TEST(PhysicsRayBox, StopLinesAndCarsAreHitAsTriggers) {
  PhysicsScene s;
  SceneObject* line = s.staticBox("StopLine", {0, 1.5f, 10}, {10, 3, 1}, true);
  line->setTag("sigstop");
  SceneObject* car = s.object("Car", {0, 0, 20});
  car->setEulerAngles({0, 30, 0});
  auto* rb = car->addComponent<RigidBody>();
  rb->setIsKinematic(true);
  auto* box = car->addComponent<BoxCollider>();
  box->setSize({2, 1.6f, 4.4f});
  box->setCenter({0, 0.8f, 0});
  box->setIsTrigger(true);
  SceneObject* sight = s.object("center", {0, 0, 0}, car);
  sight->setLocalPosition({0, 0.8f, 2});
  s.staticBox("wall", {0, 0, 40}, {40, 20, 1});
  s.frames(2);

  RaycastHit hit;
  ASSERT_TRUE(s.world.raycast({0, 1, 0}, {0, 0, 1}, 30, hit));
  EXPECT_EQ(hit.object.get(), line);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

  // Past the line, the car: named by its body's object, the trigger its collider.
  ASSERT_TRUE(s.world.raycast({0, 1, 12}, {0, 0, 1}, 30, hit));
  EXPECT_EQ(hit.object.get(), car);
  EXPECT_EQ(hit.rigidbody.get(), rb);
  EXPECT_EQ(hit.collider.get(), box);

  // The car's own sight ray starts inside its box and sees the wall ahead of it.
  ASSERT_TRUE(s.world.raycast(sight->position(), sight->forward(), 50, hit));
  EXPECT_EQ(hit.object->name(), "wall");

  RaycastOptions solid;
  solid.hitTriggers = false;
  ASSERT_TRUE(s.world.raycast({0, 1, 0}, {0, 0, 1}, 50, hit, solid));
  EXPECT_EQ(hit.object->name(), "wall");

  // The car moves; the ray follows it after the step.
  car->setPosition({8, 0, 20});
  s.frames(1);
  ASSERT_TRUE(s.world.raycast({8, 1, 12}, {0, 0, 1}, 30, hit));
  EXPECT_EQ(hit.object.get(), car);
  EXPECT_FALSE(s.world.raycast({0, 1, 12}, {0, 0, 1}, 20, hit));
}

// Bullet's own ray test on the same boxes, built apart from our world.
struct RawBoxes {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  void add(Vec3 at, Quat q, Vec3 half) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z)));
    objects.push_back(std::make_unique<btCollisionObject>());
    objects.back()->setCollisionShape(shapes.back().get());
    objects.back()->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(at.x, at.y, at.z)));
    world.addCollisionObject(objects.back().get());
  }
  ~RawBoxes() {
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
};

struct PlacedBox {
  Vec3 at;
  Quat q;
  Vec3 half;
};

// Where the segment from..to enters the box grown by `grow` (in doubles), or -1.
double entry(const PlacedBox& b, Vec3 from, Vec3 to, float grow) {
  const Quat inv = glm::conjugate(b.q);
  const glm::dvec3 o = inv * (from - b.at), d = inv * (to - from);
  double lo = 0.0, hi = 1.0;
  for (int i = 0; i < 3; ++i) {
    const double h = static_cast<double>(b.half[i]) + grow;
    if (d[i] == 0.0) {
      if (std::fabs(o[i]) > h) return -1.0;
      continue;
    }
    double t0 = (-h - o[i]) / d[i], t1 = (h - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
  }
  return lo <= hi ? lo : -1.0;
}

// The segment passes within `slack` of the box's surface without clearly entering or missing.
bool borderline(const PlacedBox& b, Vec3 from, Vec3 to, float slack) {
  return (entry(b, from, to, slack) >= 0.0) != (entry(b, from, to, -slack) >= 0.0);
}

// Each ray against an exact reference, and the whole set against Bullet's own ray test.
TEST(PhysicsRayBox, ExactOverRandomRaysAndCloseToBulletsRayTest) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  PhysicsScene s;
  RawBoxes raw;
  std::vector<PlacedBox> boxes;
  for (int i = 0; i < 60; ++i) {
    const Vec3 at{40 * u(rng), 10 * u(rng), 40 * u(rng)};
    const Vec3 size{1.5f + 5 * std::fabs(u(rng)), 1.5f + 5 * std::fabs(u(rng)), 1.5f + 5 * std::fabs(u(rng))};
    SceneObject* o = s.staticBox("b" + std::to_string(i), at, size, i % 5 == 0);
    // Every other box turned about a random axis, the rest square to the streets.
    if (i % 2 == 1) o->setEulerAngles({180 * u(rng), 180 * u(rng), 180 * u(rng)});
    boxes.push_back({at, o->rotation(), size * 0.5f});
    raw.add(at, o->rotation(), size * 0.5f);
  }
  s.frames(1);
  raw.world.updateAabbs();
  int hits = 0, compared = 0, bulletAgrees = 0;
  for (int k = 0; k < 3000; ++k) {
    const Vec3 from{50 * u(rng), 15 * u(rng), 50 * u(rng)};
    const Vec3 dir{u(rng), 0.3f * u(rng), u(rng)};
    const float reach = 5 + 40 * std::fabs(u(rng));
    const Vec3 to = from + glm::normalize(dir) * reach;
    // Rays starting inside a box follow our rule (the box is not hit): left to the table.
    bool skip = false;
    int want = -1;
    double nearest = 2.0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const PlacedBox& b = boxes[i];
      const Vec3 l = glm::conjugate(b.q) * (from - b.at);
      skip = skip || (std::fabs(l.x) <= b.half.x && std::fabs(l.y) <= b.half.y && std::fabs(l.z) <= b.half.z);
      skip = skip || borderline(b, from, to, 1e-3f);
      const double t = entry(b, from, to, 0.0f);
      if (t >= 0.0 && t < nearest) {
        nearest = t;
        want = static_cast<int>(i);
      }
    }
    if (skip) continue;
    ++compared;
    RaycastHit hit;
    const bool ours = s.world.raycast(from, dir, reach, hit);
    ASSERT_EQ(ours, want >= 0) << "ray " << k;
    btCollisionWorld::ClosestRayResultCallback cb(btVector3(from.x, from.y, from.z), btVector3(to.x, to.y, to.z));
    raw.world.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    int bullet = -1;
    for (size_t i = 0; i < raw.objects.size(); ++i) {
      if (cb.hasHit() && raw.objects[i].get() == cb.m_collisionObject) bullet = static_cast<int>(i);
    }
    // Bullet's convex cast stops a little short of the surface and now and then calls a near
    // miss a hit (the old answers): it must agree on nearly every ray, not on each.
    if (!ours) {
      bulletAgrees += bullet < 0 ? 1 : 0;
      continue;
    }
    ++hits;
    EXPECT_EQ(hit.object->name(), "b" + std::to_string(want)) << "ray " << k;
    EXPECT_NEAR(hit.distance, nearest * reach, 1e-3) << "ray " << k;
    const Vec3 expectPoint = from + glm::normalize(dir) * hit.distance;
    EXPECT_NEAR(glm::length(hit.point - expectPoint), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
    EXPECT_LT(glm::dot(hit.normal, dir), 0.0f);
    if (bullet == want && std::fabs(cb.m_closestHitFraction * reach - hit.distance) < 0.1f) ++bulletAgrees;
  }
  EXPECT_GT(compared, 2500);
  EXPECT_GT(hits, 200);
  EXPECT_GT(bulletAgrees, compared * 98 / 100);
}

}  // namespace
}  // namespace sky::testing
