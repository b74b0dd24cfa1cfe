// One physics step of a city-sized world: 400 static buildings, a ground, 30 kinematic cars on
// path movers, one dynamic bus, 24 triggers and 13 ray casts a step. Our step (scripts' moves,
// scene sync, the step, contacts and triggers, rays) against raw Bullet stepping the same world
// with the best settings and casting the same rays through the same box query, in the same
// program. Both sides' cars drive the same loops and swing round the corners at the same rate
// (checked, step by step, over a lap before the pair is timed). Memory: what Bullet allocates
// for each world.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/path_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/ray_query.h"  // the query both sides share
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

using namespace sky;

namespace {

// --- Bullet's allocations, counted -------------------------------------------------------
std::atomic<long long> gBulletBytes{0};
// Puts a 16-byte header in front of the block and stores the size there, so that countedFree can
// subtract it. A header of 16 rather than 8 bytes keeps malloc's 16-byte alignment for the caller.
// Only the requested size is counted, not the header.
void* countedAlloc(size_t size) {
  auto* p = static_cast<size_t*>(std::malloc(size + 16));
  if (p == nullptr) return nullptr;
  *p = size;
  gBulletBytes += static_cast<long long>(size);
  return reinterpret_cast<char*>(p) + 16;
}
// Steps back 16 bytes to the start of the real block, so it may only be given pointers that came
// from countedAlloc, or null.
void countedFree(void* ptr) {
  if (ptr == nullptr) return;
  auto* p = reinterpret_cast<size_t*>(static_cast<char*>(ptr) - 16);
  gBulletBytes -= static_cast<long long>(*p);
  std::free(p);
}
// Installs the hooks during static initialisation, before main builds a world. A block allocated
// before the switch and freed after it would have no header to read.
const bool gCounting = [] {
  btAlignedAllocSetCustom(countedAlloc, countedFree);
  return true;
}();

// Bytes malloc currently has handed out from its arenas; large blocks it maps separately are not
// part of this field. Meant for differences between two calls.
long long heapBytes() { return static_cast<long long>(mallinfo2().uordblks); }

// --- the city ----------------------------------------------------------------------------
constexpr float kDt = 0.02f;
constexpr float kBlock = 25.0f;
constexpr float kCarSpeed = 8.0f;
// Degrees a second the cars turn at a corner, on both sides: the agents' own default.
constexpr float kCarTurnSpeed = 120.0f;
// Steps a car takes to drive once round its block.
constexpr int kLapSteps = static_cast<int>(4 * kBlock / (kCarSpeed * kDt)) + 1;
const btVector3 kBusCentre(2 * kBlock + 12.5f, 3.0f, 2 * kBlock + 12.5f);
constexpr float kBusRadius = 4.0f;
constexpr float kBusSpeed = 6.0f;

struct Box {
  Vec3 centre, size;
};
struct City {
  // One unit thick and centred at -0.5, so its top face lies at y = 0, where buildings and cars
  // stand.
  Box ground{{250, -0.5f, 250}, {1000, 1, 1000}};
  std::vector<Box> buildings, triggers;
  std::vector<std::vector<Vec3>> loops;  // each car's waypoints
};

City makeCity() {
  City c;
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) {
      // Varied but repeatable heights from 10 to 39. For i = 3, j = 2 it is 10 + 47 % 30 = 27, and
      // the centre at half that height puts the base on the ground.
      const float h = 10.0f + static_cast<float>((i * 7 + j * 13) % 30);
      c.buildings.push_back({{i * kBlock, h * 0.5f, j * kBlock}, {10, h, 10}});
    }
  }
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 5; ++j) {
      const float x = i * kBlock, z = j * kBlock, e = 12.5f;
      // A square round building (i, j) along the middle of its streets, starting with the +z side.
      // At y = 0.75 a car 1.5 high just reaches the ground.
      c.loops.push_back({{x - e, 0.75f, z - e}, {x - e, 0.75f, z + e}, {x + e, 0.75f, z + e},
                         {x + e, 0.75f, z - e}});
    }
  }
  // Four stops of four parking zones, one of them on the bus's circle, and eight stop lines
  // across the cars' streets.
  for (int s = 0; s < 4; ++s) {
    // The stops lie 50 apart along x: 62.5, 112.5, 162.5 and 212.5. The first is the bus's own
    // centre, so its four zones sit on the bus's path.
    const float cx = kBusCentre.x() + static_cast<float>(s) * 2 * kBlock;
    for (int k = 0; k < 4; ++k) {
      // Quarter turns in radians, which spreads the four zones evenly round the stop.
      const float a = static_cast<float>(k) * 1.5707964f;
      c.triggers.push_back({{cx + kBusRadius * std::cos(a), 3, kBusCentre.z() + kBusRadius * std::sin(a)},
                            {2, 2, 2}});
    }
  }
  for (int k = 0; k < 8; ++k) {
    // Thin boxes across the streets that run along z, at x = -12.5, 12.5 and so on up to 162.5.
    c.triggers.push_back({{k * kBlock - 12.5f, 0.75f, 5.0f}, {6, 2, 0.5f}});
  }
  return c;
}

// Where a car is after `s` metres along its loop (raw Bullet's cars follow the same loops).
btVector3 alongLoop(const std::vector<Vec3>& loop, float s, btVector3& dir) {
  // The loop is 4 * 25 = 100 metres long, so longer distances wrap. With s = 130, left is 30: the
  // first side takes 25 and the car is 5 metres along the second, heading +x.
  float left = std::fmod(s, 4 * kBlock);
  for (size_t k = 0;; k = (k + 1) % loop.size()) {
    const Vec3 a = loop[k], b = loop[(k + 1) % loop.size()];
    const float len = glm::length(b - a);
    if (left <= len) {
      // dir is the unit direction of the current side; callers turn it into the car's heading.
      // Zero-length sides would divide by zero here, so waypoints next to each other must differ.
      const Vec3 d = (b - a) / len;
      dir = btVector3(d.x, d.y, d.z);
      const Vec3 p = a + d * left;
      return {p.x, p.y, p.z};
    }
    left -= len;
  }
}

// A yaw (radians) turned towards `want` by at most `maxTurn`, the shorter way round: a car
// on raw Bullet swings round a corner as a path mover's car does, not in one step.
float turnTowards(float yaw, float want, float maxTurn) {
  constexpr float kTurnRound = 6.2831853f;  // radians
  const float left = std::remainder(want - yaw, kTurnRound);
  if (std::fabs(left) <= maxTurn) return want;
  return yaw + std::copysign(maxTurn, left);
}

// --- raw Bullet --------------------------------------------------------------------------
enum : int { gStatic = 1, gDynamic = 2, gKinematic = 4, gTrigger = 8, gRay = 64 };

// Feeds a kinematic car's pose to Bullet, which reads it through getWorldTransform during the
// step. The other direction is empty because step() alone decides where a car is.
struct PoseState : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform&) override {}
};

struct RawWorld {
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<PoseState>> carStates;
  std::vector<btRigidBody*> cars;
  btRigidBody* bus = nullptr;
  const City* city = nullptr;
  // Steps taken: a float clock summed step by step would run ahead of the path movers by
  // metres over a long run.
  long long steps = 0;
  std::vector<float> carYaw;  // each car's heading, turned towards its street's
  int touching = 0;
  // The ray grid, kept as our world keeps its own: statics filed once, the bodies each step.
  physics_detail::RayGrid grid;

  explicit RawWorld(const City& c) : city(&c) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                      solver.get(), config.get());
    world->setForceUpdateAllAabbs(false);
    world->setGravity({0, -9.81f, 0});
    auto addStatic = [&](const Box& b, bool trigger) {
      shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes.back().get());
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                       btVector3(b.centre.x, b.centre.y, b.centre.z)));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                           (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      o->setActivationState(ISLAND_SLEEPING);
      if (trigger) {
        world->addCollisionObject(o.get(), gTrigger, gDynamic | gKinematic | gRay);
      } else {
        world->addCollisionObject(o.get(), gStatic, gDynamic | gRay);
      }
      objects.push_back(std::move(o));
    };
    addStatic(c.ground, false);
    for (const Box& b : c.buildings) addStatic(b, false);
    for (const Box& b : c.triggers) addStatic(b, true);
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(1.0f, 0.75f, 2.0f)));
    btCollisionShape* carShape = shapes.back().get();
    for (const auto& loop : c.loops) {
      auto st = std::make_unique<PoseState>();
      btVector3 dir;
      st->pose.setOrigin(alongLoop(loop, 0.0f, dir));
      btRigidBody::btRigidBodyConstructionInfo ci(0.0f, st.get(), carShape);
      auto body = std::make_unique<btRigidBody>(ci);
      body->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      world->addRigidBody(body.get(), gKinematic, gDynamic | gTrigger | gRay);
      cars.push_back(body.get());
      carStates.push_back(std::move(st));
      carYaw.push_back(std::atan2(dir.x(), dir.z()));
      objects.push_back(std::move(body));
    }
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(1.25f, 1.0f, 3.0f)));
    btVector3 inertia;
    shapes.back()->calculateLocalInertia(1000.0f, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(1000.0f, nullptr, shapes.back().get(), inertia);
    ci.m_startWorldTransform.setOrigin(kBusCentre + btVector3(kBusRadius, 0, 0));
    auto body = std::make_unique<btRigidBody>(ci);
    body->setActivationState(DISABLE_DEACTIVATION);
    world->addRigidBody(body.get(), gDynamic, gStatic | gDynamic | gKinematic | gTrigger | gRay);
    bus = body.get();
    objects.push_back(std::move(body));
    for (auto& o : objects) {
      if (btRigidBody::upcast(o.get()) == nullptr) grid.insertFixed(o.get());
    }
    refileMoving();
  }
  void refileMoving() {
    grid.clearMoving();
    for (btRigidBody* car : cars) grid.addMoving(car);
    grid.addMoving(bus);
  }
  ~RawWorld() {
    for (auto& o : objects) world->removeCollisionObject(o.get());
  }

  // Through the box query our world uses, so a quicker query helps both sides alike.
  bool ray(const btVector3& from, const btVector3& to) {
    float fraction = 1.0f;
    return physics_detail::nearestBoxFraction(grid, from, to, gRay,
                                              gStatic | gDynamic | gKinematic | gTrigger, fraction);
  }

  void step() {
    ++steps;
    const double travelled = std::fmod(static_cast<double>(steps) * static_cast<double>(kDt * kCarSpeed),
                                       4.0 * static_cast<double>(kBlock));
    for (size_t i = 0; i < cars.size(); ++i) {
      btVector3 dir;
      const btVector3 p = alongLoop(city->loops[i], static_cast<float>(travelled), dir);
      carYaw[i] = turnTowards(carYaw[i], std::atan2(dir.x(), dir.z()), glm::radians(kCarTurnSpeed) * kDt);
      carStates[i]->pose = btTransform(btQuaternion(btVector3(0, 1, 0), carYaw[i]), p);
    }
    // The bus circles its stop: velocity along the circle, lift against gravity, heading set.
    const btVector3 r = bus->getWorldTransform().getOrigin() - kBusCentre;
    const btVector3 tangent = btVector3(-r.z(), 0, r.x()).normalized();
    const btVector3 inward = -btVector3(r.x(), 0, r.z()).normalized() * (btVector3(r.x(), 0, r.z()).length() - kBusRadius);
    bus->setLinearVelocity(tangent * kBusSpeed + inward);
    bus->applyCentralForce(btVector3(0, 9.81f * 1000.0f, 0));
    btTransform t = bus->getWorldTransform();
    t.setRotation(btQuaternion(btVector3(0, 1, 0), std::atan2(tangent.x(), tangent.z())));
    bus->setCenterOfMassTransform(t);
    world->stepSimulation(kDt, 0, kDt);
    grid.refreshMoving();  // as our world does after its step
    // Rays: three sight lines from each of four cars, one down from the bus.
    int hits = 0;
    for (size_t i = 0; i < 4; ++i) {
      const btTransform& ct = carStates[i]->pose;
      const btVector3 fwd = ct.getBasis() * btVector3(0, 0, 1);
      const btVector3 side = ct.getBasis() * btVector3(1, 0, 0);
      for (int k = -1; k <= 1; ++k) {
        const btVector3 from = ct.getOrigin() + fwd * 2.5f + side * static_cast<float>(k);
        hits += ray(from, from + fwd * 10.0f) ? 1 : 0;
      }
    }
    const btVector3 from = bus->getWorldTransform().getOrigin() - btVector3(0, 1.1f, 0);
    hits += ray(from, from - btVector3(0, 50, 0)) ? 1 : 0;
    // The pairs that would be reported.
    touching = 0;
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        if (m->getContactPoint(j).getDistance() < 0) {
          ++touching;
          break;
        }
      }
    }
    benchmark::DoNotOptimize(hits);
  }
};

// --- ours ----------------------------------------------------------------------------------
struct BusPilot : Component {
  // Must be set before the first physics step, which reads it without a check.
  RigidBody* rb = nullptr;
  // Same steering as RawWorld::step(): tangent speed, a pull back to the radius in proportion to
  // the error, lift equal to weight, and a heading along the tangent.
  void onPhysicsStep() override {
    const Vec3 c(kBusCentre.x(), kBusCentre.y(), kBusCentre.z());
    const Vec3 r = rb->position() - c;
    const Vec3 flat{r.x, 0, r.z};
    const Vec3 tangent = glm::normalize(Vec3{-r.z, 0, r.x});
    rb->setVelocity(tangent * kBusSpeed - glm::normalize(flat) * (glm::length(flat) - kBusRadius));
    rb->addForce({0, 9.81f * rb->mass(), 0});
    rb->setRotation(math::lookRotation(tangent));
  }
};

// Adds begin, stay and end events into one running total, which gives the trigger callbacks some
// work to do.
struct Counter : Component {
  int64_t events = 0;
  void onTriggerStep(const Collision&) override { ++events; }
  void onTriggerBegin(const Collision&) override { ++events; }
  void onTriggerEnd(const Collision&) override { ++events; }
};

struct Eyes : Component {
  PhysicsWorld* world = nullptr;
  std::vector<SceneObject*> cars;
  RigidBody* bus = nullptr;
  int64_t hits = 0;
  // The same 13 rays as RawWorld::step(), with the same offsets: three from each of the first four
  // cars and one down from the bus. cars must hold at least four entries.
  void look() {
    RaycastHit hit;
    for (size_t i = 0; i < 4; ++i) {
      SceneObject* car = cars[i];
      const Vec3 fwd = car->forward(), side = car->right();
      for (int k = -1; k <= 1; ++k) {
        const Vec3 from = car->position() + fwd * 2.5f + side * static_cast<float>(k);
        hits += world->raycast(from, fwd, 10.0f, hit) ? 1 : 0;
      }
    }
    hits += world->raycast(bus->position() - Vec3{0, 1.1f, 0}, {0, -1, 0}, 50.0f, hit) ? 1 : 0;
  }
  // Used when the engine's loop drives the world. OurWorld::step() calls look() directly instead.
  void onPhysicsStep() override { look(); }
};

struct OurWorld {
  Engine engine;
  PhysicsWorld* world = nullptr;
  std::vector<PathMover*> movers;
  BusPilot* pilot = nullptr;
  Eyes* eyes = nullptr;
  Counter* counter = nullptr;

  static EngineConfig config() {
    EngineConfig c;
    c.frameDt = kDt;
    c.fixedDt = kDt;
    return c;
  }
  explicit OurWorld(const City& c) : engine(config()) {
    world = &PhysicsWorld::of(engine);
    Scene& s = engine.scene();
    auto box = [&](const std::string& name, const Box& b, bool trigger) {
      SceneObject* o = s.create(name);
      o->setPosition(b.centre);
      auto* col = o->addComponent<BoxCollider>();
      col->setSize(b.size);
      col->setIsTrigger(trigger);
      return o;
    };
    box("ground", c.ground, false);
    for (const Box& b : c.buildings) box("building", b, false)->setTag("building");
    for (const Box& b : c.triggers) box("zone", b, true);
    std::vector<SceneObject*> cars;
    for (const auto& loop : c.loops) {
      SceneObject* car = s.create("car");
      car->setTag("trafic");
      car->setPosition(loop.front());
      auto* agent = car->addComponent<NavAgent>();
      agent->setSpeed(kCarSpeed);
      agent->setAngularSpeed(kCarTurnSpeed);
      auto* rb = car->addComponent<RigidBody>();
      rb->setIsKinematic(true);
      auto* mover = car->addComponent<PathMover>();
      mover->waypoints = {loop[1], loop[2], loop[3], loop[0]};
      car->addComponent<BoxCollider>()->setSize({2.0f, 1.5f, 4.0f});
      movers.push_back(mover);
      cars.push_back(car);
    }
    SceneObject* bus = s.create("bus");
    bus->setTag("Player");
    bus->setPosition({kBusCentre.x() + kBusRadius, kBusCentre.y(), kBusCentre.z()});
    auto* rb = bus->addComponent<RigidBody>();
    rb->setMass(1000.0f);
    bus->addComponent<BoxCollider>()->setSize({2.5f, 2.0f, 6.0f});
    pilot = bus->addComponent<BusPilot>();
    pilot->rb = rb;
    counter = bus->addComponent<Counter>();
    eyes = s.create("eyes")->addComponent<Eyes>();
    eyes->world = world;
    eyes->cars = cars;
    eyes->bus = rb;
    engine.runFrame();  // first frames, one step
  }
  // What the engine runs in a physics step, called directly: scripts' steps, then the world.
  void step() {
    for (PathMover* m : movers) m->onPhysicsStep();
    pilot->onPhysicsStep();
    world->physicsStep(kDt);
    eyes->look();
  }
};

const City& city() {
  // Built once on first use and shared by the benchmarks, so both sides get identical geometry.
  // Its static lifetime is what lets RawWorld keep a pointer to it.
  static const City c = makeCity();
  return c;
}

void BM_RawBulletStep(benchmark::State& state) {
  const long long before = gBulletBytes.load();
  RawWorld raw(city());
  // Taken straight after construction, so it covers building the world but not what stepping
  // allocates later.
  const long long bytes = gBulletBytes.load() - before;
  for (int i = 0; i < 100; ++i) raw.step();  // settle the broadphase
  for (auto _ : state) raw.step();
  state.counters["bullet_bytes"] = static_cast<double>(bytes);
  // Overlapping pairs in the last step only, since step() starts the count afresh.
  state.counters["touching_pairs"] = raw.touching;
}
BENCHMARK(BM_RawBulletStep)->Unit(benchmark::kMicrosecond);

void BM_OurPhysicsStep(benchmark::State& state) {
  const long long before = gBulletBytes.load();
  const long long heapBefore = heapBytes();
  OurWorld ours(city());
  const long long bytes = gBulletBytes.load() - before;
  // The whole growth of the heap, so it contains Bullet's blocks as well as the scene's objects.
  const long long heap = heapBytes() - heapBefore;
  for (int i = 0; i < 100; ++i) ours.step();
  for (auto _ : state) ours.step();
  state.counters["bullet_bytes"] = static_cast<double>(bytes);
  state.counters["scene_heap_bytes"] = static_cast<double>(heap);
  // A running total that includes the warm-up, so it grows with the number of iterations and is no
  // per-step figure.
  state.counters["trigger_events"] = static_cast<double>(ours.counter->events);
}
BENCHMARK(BM_OurPhysicsStep)->Unit(benchmark::kMicrosecond);

// The same through the engine's frame loop (one physics step per frame), which adds the walk
// over every component's onFrame and the frame bookkeeping.
void BM_OurEngineFrame(benchmark::State& state) {
  OurWorld ours(city());  // its Eyes cast the rays from their onPhysicsStep
  for (int i = 0; i < 100; ++i) ours.engine.runFrame();
  for (auto _ : state) ours.engine.runFrame();
}
BENCHMARK(BM_OurEngineFrame)->Unit(benchmark::kMicrosecond);

// Why the two worlds' cars are not where the other's are, or nothing. The two ways of following
// a loop agree to a step's drive and turn (ours took a step in its first frame); a car that
// swings round a corner in one step, or drives another street, is far beyond three.
std::string apart(const RawWorld& raw, const OurWorld& ours) {
  const float driveApart = 3.0f * kCarSpeed * kDt, turnApart = 3.0f * kCarTurnSpeed * kDt;
  for (size_t i = 0; i < raw.cars.size() && i < ours.movers.size(); ++i) {
    const btTransform& r = raw.carStates[i]->pose;
    const SceneObject& o = ours.movers[i]->object();
    const btVector3 rf = r.getBasis() * btVector3(0, 0, 1);
    const Vec3 of = o.forward();
    const float turn = glm::degrees(std::acos(std::clamp(rf.x() * of.x + rf.z() * of.z, -1.0f, 1.0f)));
    const float drive = std::hypot(o.position().x - r.getOrigin().x(), o.position().z - r.getOrigin().z());
    if (drive > driveApart || turn > turnApart) {
      char why[160];
      std::snprintf(why, sizeof why, "car %zu is %.2f m and %.1f degrees from raw Bullet's: the two sides drive different traffic",
                    i, static_cast<double>(drive), static_cast<double>(turn));
      return why;
    }
  }
  return {};
}

// Both worlds stepped in alternating batches; each side's figure is its fastest batch, which
// keeps the ratio steady on a machine busy with other work.
void BM_SideBySide(benchmark::State& state) {
  RawWorld raw(city());
  OurWorld ours(city());
  // A lap and more side by side, every step compared: both sides must drive the same traffic
  // round the same corners, or the pair compares different work.
  for (int i = 0; i < kLapSteps + 100; ++i) {
    raw.step();
    ours.step();
    if (std::string why = apart(raw, ours); !why.empty()) {
      state.SkipWithError(why.c_str());
      return;
    }
  }
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 50;
  double bestRaw = 1e9, bestOurs = 1e9;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) raw.step();
    auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) ours.step();
    auto t2 = Clock::now();
    bestRaw = std::min(bestRaw, std::chrono::duration<double, std::micro>(t1 - t0).count() / kBatch);
    bestOurs = std::min(bestOurs, std::chrono::duration<double, std::micro>(t2 - t1).count() / kBatch);
  }
  state.counters["raw_us"] = bestRaw;
  state.counters["ours_us"] = bestOurs;
  state.counters["ratio"] = bestOurs / bestRaw;
}
BENCHMARK(BM_SideBySide)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
