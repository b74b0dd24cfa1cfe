// Rays through the world's ray grid give the answers of the box test run on every box: the
// same box, the same fraction to the bit, the same normal, over random rays in a small city
// whose cars move and whose statics move, leave and join; and the cases the grid's walk finds
// hard (long rays, boxes over many cells, rays along the cell lines, straight down).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/internal/ray_grid.h"
#include "platform/physics/internal/ray_query.h"
#include "tests/platform/physics/physics_fixture.h"

namespace sky::testing {
namespace {

using physics_detail::toBt;

// Every box collider of the scene, in the order they joined (ties go to the older one).
struct Boxes {
  struct Item {
    SceneObject* object;
    BoxCollider* box;
    const RigidBody* body;  // null for a static collider
  };
  std::vector<Item> items;

  void add(SceneObject* o, BoxCollider* b, const RigidBody* body = nullptr) {
    items.push_back({o, b, body});
  }
  void drop(const BoxCollider* b) {
    std::erase_if(items, [b](const Item& i) { return i.box == b; });
  }

  static btTransform pose(const Item& i) {
    const Vec3 s = i.object->lossyScale();
    return toBt(i.object->position() + i.object->rotation() * (s * i.box->center()), i.object->rotation());
  }
  static btVector3 half(const Item& i) {
    const Vec3 size = i.box->size() * i.object->lossyScale();
    return {std::max(1e-3f, std::fabs(size.x) * 0.5f), std::max(1e-3f, std::fabs(size.y) * 0.5f),
            std::max(1e-3f, std::fabs(size.z) * 0.5f)};
  }

  // The nearest box along the ray as a raycast reports it, found by testing every box.
  bool nearest(Vec3 origin, Vec3 dir, float maxDistance, const RaycastOptions& options,
               const BoxCollider*& hitBox, float& distance, Vec3& normal) const {
    const float reach = std::min(maxDistance, 1.0e5f);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * (reach / glm::length(dir)));
    float best = 1.0f;
    btVector3 bestNormal;
    hitBox = nullptr;
    for (const Item& i : items) {
      if (!options.hitTriggers && i.box->isTrigger()) continue;
      if (options.ignoreBody != nullptr && i.body == options.ignoreBody) continue;
      const btTransform t = pose(i);
      const btVector3 h = half(i);
      const btVector3 l = t.invXform(from);
      if (std::fabs(l.x()) <= h.x() && std::fabs(l.y()) <= h.y() && std::fabs(l.z()) <= h.z()) continue;
      float f = 1.0f;
      btVector3 n;
      if (!physics_detail::rayMeetsBox(t, h, from, to, f, n)) continue;
      if (f < best) {  // not at a tie: the older box stands
        best = f;
        bestNormal = n;
        hitBox = i.box;
      }
    }
    distance = reach * best;
    normal = physics_detail::fromBt(bestNormal);
    return hitBox != nullptr;
  }
};

struct City {
  PhysicsScene s;
  Boxes boxes;
  std::vector<SceneObject*> statics;
  std::vector<SceneObject*> cars;
  std::vector<RigidBody*> carBodies;

  SceneObject* addStatic(const std::string& name, Vec3 at, Vec3 size, bool trigger = false) {
    SceneObject* o = s.staticBox(name, at, size, trigger);
    boxes.add(o, o->getComponent<BoxCollider>());
    statics.push_back(o);
    return o;
  }
  // A traffic car: a kinematic body with a trigger box, raised off its pivot; every other one
  // also carries a solid box of its own (a body in Bullet's world).
  SceneObject* addCar(const std::string& name, Vec3 at, bool solid) {
    SceneObject* o = s.object(name, at);
    auto* rb = o->addComponent<RigidBody>();
    rb->setIsKinematic(true);
    auto* zone = s.addBox(o, {2, 1.6f, 4.4f}, true);
    zone->setCenter({0, 0.8f, 0});
    boxes.add(o, zone, rb);
    if (solid) {
      SceneObject* shell = s.object(name + "-shell", at, o);
      boxes.add(shell, s.addBox(shell, {1.8f, 1.2f, 4.0f}), rb);
    }
    cars.push_back(o);
    carBodies.push_back(rb);
    return o;
  }
};

bool expectSameAnswers(City& c, Vec3 from, Vec3 dir, float reach, const RaycastOptions& options,
                       const std::string& what) {
  SCOPED_TRACE(what);
  const BoxCollider* want = nullptr;
  float distance = 0.0f;
  Vec3 normal{0.0f};
  const bool expected = c.boxes.nearest(from, dir, reach, options, want, distance, normal);
  RaycastHit hit;
  const bool got = c.s.world.raycast(from, dir, reach, hit, options);
  EXPECT_EQ(got, expected);
  if (!got || !expected) return got;
  EXPECT_EQ(hit.collider.get(), want) << hit.collider->object().name() << " for " << want->object().name();
  EXPECT_EQ(hit.distance, distance);
  EXPECT_EQ(hit.normal, normal);
  return got;
}

TEST(PhysicsRayGrid, SameAnswersAsTestingEveryBoxWhileTheCityChanges) {
  std::mt19937 rng(18);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  City c;
  c.addStatic("ground", {0, -0.5f, 0}, {2000, 1, 2000});                 // over every cell
  c.addStatic("long wall", {10, 3, -40}, {300, 6, 1});                    // past the wide limit
  c.addStatic("kerb", {-20, 0.2f, 30}, {100, 0.4f, 2})->setEulerAngles({0, 30, 0});  // many cells, filed
  for (int i = 0; i < 90; ++i) {
    const Vec3 at{120 * u(rng), 8 * u(rng), 120 * u(rng)};
    const Vec3 size{1 + 12 * std::fabs(u(rng)), 1 + 10 * std::fabs(u(rng)), 1 + 12 * std::fabs(u(rng))};
    SceneObject* o = c.addStatic("b" + std::to_string(i), at, size, i % 5 == 0);
    if (i % 3 == 1) o->setEulerAngles({0, 180 * u(rng), 0});
    if (i % 7 == 2) o->setEulerAngles({90 * u(rng), 180 * u(rng), 90 * u(rng)});
  }
  for (int i = 0; i < 16; ++i) c.addCar("car" + std::to_string(i), {100 * u(rng), 0, 100 * u(rng)}, i % 2 == 0);
  c.s.frames(1);

  int hits = 0;
  auto rays = [&](int round) {
    for (int k = 0; k < 1500; ++k) {
      Vec3 from{140 * u(rng), 1 + 10 * u(rng), 140 * u(rng)};
      Vec3 dir{u(rng), 0.3f * u(rng), u(rng)};
      // A share along the axes and the cell lines, straight down, and from inside a car.
      switch (k % 10) {
        case 0: dir = {0, 0, u(rng) < 0 ? -1.0f : 1.0f}; break;
        case 1: dir = {u(rng) < 0 ? -1.0f : 1.0f, 0, 0}; from.z = 16.0f * std::round(from.z / 16.0f); break;
        case 2: dir = {0, -1, 0}; break;
        case 3: {
          SceneObject* car = c.cars[static_cast<size_t>(k / 10) % c.cars.size()];
          from = car->position() + car->rotation() * Vec3{0, 0.8f, 2};
          dir = car->forward();
          break;
        }
        default: break;
      }
      const float reach = k % 4 == 0 ? 40 + 400 * std::fabs(u(rng)) : 2 + 30 * std::fabs(u(rng));
      RaycastOptions options;
      options.hitTriggers = k % 3 != 0;
      if (k % 10 == 3) options.ignoreBody = c.carBodies[static_cast<size_t>(k / 10) % c.cars.size()];
      const std::string what = "round " + std::to_string(round) + " ray " + std::to_string(k);
      hits += expectSameAnswers(c, from, dir, reach, options, what) ? 1 : 0;
    }
  };
  rays(0);
  for (int round = 1; round <= 3; ++round) {
    // The cars drive on, some statics move, one leaves, one is switched off, one joins.
    for (SceneObject* car : c.cars) {
      car->setPosition(car->position() + Vec3{20 * u(rng), 0, 20 * u(rng)});
      car->setEulerAngles({0, 180 * u(rng), 0});
    }
    for (int i = 0; i < 5; ++i) {
      SceneObject* o = c.statics[3 + static_cast<size_t>(rng() % 80)];
      o->setPosition(o->position() + Vec3{30 * u(rng), 0, 30 * u(rng)});
    }
    SceneObject* gone = c.statics[10 + static_cast<size_t>(round)];
    c.boxes.drop(gone->getComponent<BoxCollider>());
    if (round == 2) {
      gone->getComponent<BoxCollider>()->setEnabled(false);
    } else {
      gone->destroy();
    }
    c.addStatic("new" + std::to_string(round), {60 * u(rng), 0, 60 * u(rng)}, {8, 8, 8}, round == 3);
    c.s.frames(1);
    rays(round);
  }
  EXPECT_GT(hits, 1000);  // the rays meet the city, not only the open sky
}

// The cases the grid's walk finds hard, each with the box it must report.
TEST(PhysicsRayGrid, LongRaysWideBoxesCellLinesAndTies) {
  City c;
  constexpr float cell = physics_detail::RayGrid::kCell;
  c.addStatic("ground", {0, -0.5f, 0}, {4000, 1, 4000});
  c.addStatic("far tower", {900, 20, 900}, {10, 40, 10});
  c.addStatic("long wall", {0, 3, 200}, {600, 6, 1});
  // Over a cell line into the next cell by a centimetre, met by rays along that line.
  c.addStatic("on the line", {cell - 2.0f + 0.01f, 1, 60}, {4, 2, 4});
  c.addStatic("twin", {-50, 1, 0}, {4, 2, 4});
  c.addStatic("twin's copy", {-50, 1, 0}, {4, 2, 4});
  c.addStatic("stop line", {0, 1.5f, -30}, {10, 3, 1}, true);
  c.addCar("car", {40, 0, -60}, false);
  c.s.frames(1);
  struct Case {
    const char* what;
    Vec3 from, dir;
    float reach;
    const char* hits;  // "" for a miss
  };
  const Case cases[] = {
      {"a ray across many cells to a far tower", {0, 20, 0}, {1, 0, 1}, 2000, "far tower"},
      {"an endless ray stops at the far tower", {0, 20, 0}, {1, 0, 1}, 1.0e9f, "far tower"},
      {"a wide wall met far from its middle", {280, 3, 0}, {0, 0, 1}, 500, "long wall"},
      {"the ground straight down", {333, 10, -777}, {0, -1, 0}, 50, "ground"},
      {"straight down, too short", {333, 10, -777}, {0, -1, 0}, 9, ""},
      {"along a cell line into a box just over it", {cell, 1, 0}, {0, 0, 1}, 100, "on the line"},
      {"along the line, one way", {cell, 1, 120}, {0, 0, -1}, 100, "on the line"},
      {"twins: the older collider", {-50, 1, -20}, {0, 0, 1}, 50, "twin"},
      {"from inside a twin, through its copy", {-50, 1, 0}, {0, 0, 1}, 50, ""},
      {"a stop line is a trigger rays meet", {0, 1.5f, 0}, {0, 0, -1}, 50, "stop line"},
      {"a tiny direction is a direction", {0, 1.5f, 0}, {0, 0, -1e-3f}, 50, "stop line"},
      {"a ray a micrometre long meets nothing", {0, 1.5f, -29.4f}, {0, 0, -1}, 1e-6f, ""},
      {"a ray starting on a face, going in", {0, 1.5f, -29.5f}, {0, 0, -1}, 50, ""},
      {"the car's zone from behind", {40, 1, -90}, {0, 0, 1}, 50, "car"},
      {"from far outside the city back in", {-5000, 20, 900}, {1, 0, 0}, 1.0e5f, "far tower"},
  };
  for (const Case& k : cases) {
    const bool got = expectSameAnswers(c, k.from, k.dir, k.reach, {}, k.what);
    EXPECT_EQ(got, !std::string(k.hits).empty()) << k.what;
    RaycastHit hit;
    if (got && c.s.world.raycast(k.from, k.dir, k.reach, hit)) {
      EXPECT_EQ(hit.collider->object().name(), k.hits) << k.what;
    }
  }
}

// The grid alone: what leaves is never offered again, what moves is offered where it went,
// and an object over many cells is offered once per ray.
TEST(PhysicsRayGrid, OffersEachFiledObjectOnceWhereItIs) {
  btBoxShape small(btVector3(1, 1, 1)), wide(btVector3(50, 1, 1));  // eight cells
  btDbvtBroadphase broadphase;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  btCollisionObject a, b, w;
  a.setCollisionShape(&small);
  b.setCollisionShape(&small);
  w.setCollisionShape(&wide);
  a.getWorldTransform().setOrigin({5, 0, 5});
  b.getWorldTransform().setOrigin({40, 0, 5});
  w.getWorldTransform().setOrigin({0, 0, 20});
  for (btCollisionObject* o : {&a, &b, &w}) world.addCollisionObject(o, 1, -1);
  physics_detail::RayGrid grid;
  grid.insertFixed(&a);
  grid.insertFixed(&w);
  grid.addMoving(&b);

  struct Seen {
    std::vector<const btCollisionObject*> list;
    bool operator()(const btCollisionObject* o) {
      list.push_back(o);
      return false;
    }
    float reach() const { return 1.0f; }
  };
  auto offered = [&](btVector3 from, btVector3 to, int mask = -1) {
    Seen seen;
    grid.walk(from, to, 1, mask, seen);
    return seen.list;
  };
  using List = std::vector<const btCollisionObject*>;
  EXPECT_EQ(offered({0, 0, 5}, {60, 0, 5}), (List{&a, &b}));
  EXPECT_EQ(offered({-150, 0, 20}, {150, 0, 20}), (List{&w}));
  EXPECT_EQ(offered({0, 0, 5}, {60, 0, 5}, 2), List{});  // a mask that admits none of them

  a.getWorldTransform().setOrigin({5, 0, -70});
  world.updateSingleAabb(&a);
  grid.refreshFixed(&a);
  b.getWorldTransform().setOrigin({40, 0, -70});
  world.updateSingleAabb(&b);
  grid.clearMoving();
  grid.addMoving(&b);
  EXPECT_EQ(offered({0, 0, 5}, {60, 0, 5}), List{});
  EXPECT_EQ(offered({0, 0, -70}, {60, 0, -70}), (List{&a, &b}));
  grid.eraseFixed(&a);
  EXPECT_EQ(offered({0, 0, -70}, {60, 0, -70}), (List{&b}));
  EXPECT_EQ(grid.fixedCount(), 1u);
  for (btCollisionObject* o : {&a, &b, &w}) world.removeCollisionObject(o);
}

// A long ray at a slant across dozens of cells is offered every small box on its way, once,
// whichever way it runs; told that it hit halfway, it still offers every box before that.
TEST(PhysicsRayGrid, ALongSlantingRayIsOfferedEveryBoxOnItsWay) {
  btDbvtBroadphase broadphase;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btCollisionWorld world(&dispatcher, &broadphase, &config);
  btBoxShape pebble(btVector3(0.05f, 0.05f, 0.05f));
  const btVector3 start(-203.0f, 0.0f, 97.0f), end(311.0f, 0.0f, -41.0f);
  std::vector<std::unique_ptr<btCollisionObject>> pebbles;
  physics_detail::RayGrid grid;
  for (int i = 0; i <= 400; ++i) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&pebble);
    o->getWorldTransform().setOrigin(start.lerp(end, static_cast<float>(i) / 400.0f));
    world.addCollisionObject(o.get(), 1, -1);
    grid.insertFixed(o.get());
    pebbles.push_back(std::move(o));
  }
  struct Seen {
    float stop = 1.0f;  // the fraction of the nearest hit so far
    std::vector<const btCollisionObject*> list;
    bool operator()(const btCollisionObject* o) {
      list.push_back(o);
      return false;
    }
    float reach() const { return stop; }
  };
  const auto sorted = [](std::vector<const btCollisionObject*> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  std::vector<const btCollisionObject*> along, firstHalf;
  for (size_t i = 0; i < pebbles.size(); ++i) {
    along.push_back(pebbles[i].get());
    if (i <= pebbles.size() / 2) firstHalf.push_back(pebbles[i].get());
  }
  Seen forth, back, halfway;
  halfway.stop = 0.5f;
  grid.walk(start, end, 1, -1, forth);
  grid.walk(end, start, 1, -1, back);
  grid.walk(start, end, 1, -1, halfway);
  EXPECT_EQ(sorted(forth.list), sorted(along));
  EXPECT_EQ(sorted(back.list), sorted(along));
  const auto seen = sorted(halfway.list);
  const auto before = sorted(firstHalf);
  EXPECT_TRUE(std::includes(seen.begin(), seen.end(), before.begin(), before.end()));
  EXPECT_LT(seen.size(), along.size() * 3 / 4);  // and stops soon after
  for (const auto& p : pebbles) world.removeCollisionObject(p.get());
}

}  // namespace
}  // namespace sky::testing
