// The level scene in flight: the bus flying over the city with the traffic, the signals, the
// HUD and every script, one engine frame per physics step. Against it, raw Bullet stepping the
// same colliders (taken from the loaded scene: static boxes and triggers, the kinematic cars,
// the dynamic bus) moved along the poses our run recorded, and casting the rays the scripts
// cast (each car: centre, then left, then right until one hits; the bus: its two).
// Also: how many simulated seconds the autopilot plays per wall-clock second.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/flight_pilot.h"
#include "app/game_setup.h"
#include "game/flight/game_control.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/sound/sound_mixer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"

using namespace sky;

namespace {

// Seconds per step for the engine's frame, its physics step and raw Bullet alike, so one
// Flight::frame() and one Raw::step() advance the same 0.02 s and their costs can be divided by
// each other.
constexpr float kDt = 0.02f;

// ---- the game, in-process ------------------------------------------------------------------
struct Game {
  std::unique_ptr<Engine> engine;
  // input and store are borrowed from shared pointers handed to the engine in the constructor. Use
  // them only while engine is alive.
  Input* input = nullptr;
  PreferenceStore* store = nullptr;

  // Registers the types, adds the services and installs the builders, but loads no scene; that is
  // left to whoever owns the Game. frameDt and fixedDt are equal, which gives a frame exactly one
  // physics step's worth of time.
  Game() {
    app::registerAllTypes();
    EngineConfig cfg;
    cfg.headless = true;
    cfg.frameDt = kDt;
    cfg.fixedDt = kDt;
    engine = std::make_unique<Engine>(cfg);
    auto in = std::make_shared<Input>();
    input = in.get();
    engine->addService(in);
    engine->addService(std::make_shared<UiLayer>(*engine));
    engine->addService(std::make_shared<PhysicsWorld>(*engine));
    engine->addService(std::make_shared<SoundMixer>());
    auto ads = std::make_shared<AdSandbox>(*engine);
    std::string err;
    ads->configure("fill", err);
    engine->addService(ads);
    auto st = std::make_shared<PreferenceStore>();
    store = st.get();
    engine->addService(st);
    auto loader = std::make_shared<const SceneLoader>(std::string(SKYBUS_ASSETS_DIR));
    engine->setBuildList({"level.json"});
    // Both builder lambdas capture the loader's shared pointer by value, so it outlives this
    // constructor's local variable.
    engine->setSceneBuilder([loader](Engine&, const std::string& file,
                                     std::vector<std::shared_ptr<SceneObject>>& out,
                                     std::string& e) { return loader->loadScene(file, out, e); });
    engine->setTemplateBuilder([loader](Engine&, const std::string& name,
                                        std::vector<std::shared_ptr<SceneObject>>& out, std::string& e) {
      std::shared_ptr<SceneObject> root;
      // On failure nothing has been pushed yet, so out gains either the one root or nothing.
      if (!loader->loadTemplate(name, root, e)) return false;
      out.push_back(std::move(root));
      return true;
    });
    engine->log().setEcho(false);
  }
};

// Depth first: a parent comes before its children, and siblings keep their stored order. Inactive
// objects are included, so a caller that minds has to test activeInTree() itself.
void collect(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (const auto& c : o.children()) collect(*c, out);
}
std::vector<SceneObject*> allObjects(Engine& e) {
  std::vector<SceneObject*> out;
  for (const auto& r : e.scene().roots()) collect(*r, out);
  return out;
}

// The level, loaded, objective closed, the bus flying to and fro over the city at cruise
// height under the autopilot's flight hands.
struct Flight {
  Game game;
  SceneObject* bus = nullptr;
  std::vector<SceneObject*> cars;
  autopilot::FlightPilot pilot;
  autopilot::Controls held;
  // The two turning points. leg is the index of the one being flown to and flips between 0 and 1.
  Vec3 targets[2] = {{-120.0f, 0.0f, -60.0f}, {120.0f, 0.0f, 60.0f}};
  int leg = 0;

  Flight() {
    game.store->setInt("levelno", 1);
    // Index 0 is the single entry of the build list, level.json. Without a scene there is nothing
    // to time, so a failed load ends the process.
    if (!game.engine->loadNow(0)) std::abort();
    game.engine->runFrame();
    for (SceneObject* o : allObjects(*game.engine)) {
      // The bus must be active in the tree, and the last match wins. The cars below are taken
      // whether active or not.
      if (o->activeInTree() && o->tag() == "Player") bus = o;
      if (o->tag() == "trafic") cars.push_back(o);
    }
    if (SceneObject* logic = game.engine->scene().findPath("GameLogic")) {
      if (auto* gc = logic->getComponent<GameControl>()) gc->objectiveok();
    }
    if (bus == nullptr) std::abort();
    // The pilot is reset only after these frames, so it starts from the pose the bus has reached
    // by then and not from the one it was loaded with.
    game.engine->runFrames(10);
    pilot.reset(view(), kDt);
  }
  autopilot::BusView view() const { return {bus->position(), bus->forward(), bus->up()}; }
  // Turns wanted controls into input changes: a key is pressed or released only when its state
  // differs from the last call, so holding W for 100 frames sends one press. held must mirror what
  // was sent, which is why it is updated last.
  void apply(const autopilot::Controls& c) {
    auto key = [&](Key k, bool want, bool had) {
      if (want && !had) game.input->pressKey(k);
      if (!want && had) game.input->releaseKey(k);
    };
    key(Key::Space, c.lift, held.lift);
    key(Key::C, c.sink, held.sink);
    key(Key::W, c.forward, held.forward);
    key(Key::S, c.back, held.back);
    if (c.yaw != held.yaw) game.input->setAxis("Horizontal1", c.yaw);
    held = c;
  }
  // Order matters: the target is chosen and the keys are set before the engine runs, then the
  // pilot is shown the resulting pose, which the next call steers from.
  void frame() {
    // Within 15 units of the target the other end becomes the goal, so the flight never runs out
    // however many frames are asked for.
    if (pilot.distanceTo(targets[leg]) < 15.0f) leg = 1 - leg;
    apply(pilot.steer(autopilot::Goal::Travel, targets[leg]));
    game.engine->runFrame();
    pilot.observe(view(), 1);
  }
};

// ---- raw Bullet over the same colliders ----------------------------------------------------
enum : int { gStatic = 1, gDynamic = 2, gKinematic = 4, gTrigger = 8, gRay = 64 };

// A world position and rotation of the object itself; the offset to its box centre is kept apart
// in Raw.
struct Pose {
  Vec3 p;
  Quat q;
};
struct Recording {
  std::vector<std::vector<Pose>> cars;  // per frame, per car
  std::vector<Pose> bus;
};

// Bullet's quaternion constructor takes x, y, z, w in that order, with w last.
btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }

struct Raw {
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  // Bullet's objects hold plain pointers to these shapes. Each shape sits in its own allocation,
  // so growing the vector does not move it.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> cars;
  // Runs parallel to cars: entry i shifts car i from its object's origin to its box centre.
  std::vector<btTransform> carShapeOffset;
  btRigidBody* bus = nullptr;
  btTransform busOffset;
  // Borrowed: the recording has to outlive this object.
  const Recording* rec = nullptr;
  size_t frame = 0;
  long long rays = 0;
  // Sight points in a car's own axes: centre, left, right (position, yaw in degrees).
  const Vec3 sightAt[3] = {{0.0f, 0.8f, 2.0f}, {-0.8f, 0.8f, 2.0f}, {0.8f, 0.8f, 2.0f}};
  const float sightYaw[3] = {0.0f, -12.0f, 12.0f};

  // Reads the colliders as they stand in the scene now, so the level must already be loaded and
  // flown to the wanted state. Boxes that are disabled or inactive are left out.
  Raw(Flight& f, const Recording& r) : rec(&r) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // Bullet then refreshes bounds only for active objects. The static ones are put to sleep
    // below, so they cost no bounds update in a step.
    world->setForceUpdateAllAabbs(false);
    world->setGravity({0, -9.81f, 0});
    for (SceneObject* o : allObjects(*f.game.engine)) {
      auto* box = o->getComponent<BoxCollider>();
      if (box == nullptr || !o->activeInTree() || !box->enabled()) continue;
      // btBoxShape wants half extents: a size of 4 under a scale of 2 gives 4 * 2 * 0.5 = 4.
      const Vec3 half = box->size() * o->lossyScale() * 0.5f;
      shapes.push_back(std::make_unique<btBoxShape>(bt(half)));
      btCollisionShape* shape = shapes.back().get();
      const btTransform pose(bt(o->rotation()), bt(o->transformPoint(box->center())));
      RigidBody* body = box->attachedRigidBody();
      if (body == nullptr) {
        auto c = std::make_unique<btCollisionObject>();
        c->setCollisionShape(shape);
        c->setWorldTransform(pose);
        const bool trig = box->isTrigger();
        c->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | (trig ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        c->setActivationState(ISLAND_SLEEPING);
        if (trig) {
          // A pair is formed only when each side's mask holds the other's group. Statics and
          // triggers leave each other out, so the scenery makes no pairs with itself.
          world->addCollisionObject(c.get(), gTrigger, gDynamic | gKinematic | gRay);
        } else {
          world->addCollisionObject(c.get(), gStatic, gDynamic | gRay);
        }
        objects.push_back(std::move(c));
      } else if (body->isKinematic()) {
        btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, shape);
        ci.m_startWorldTransform = pose;
        auto b = std::make_unique<btRigidBody>(ci);
        b->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        // Kept awake for good: a sleeping body would no longer have its bounds refreshed when
        // step() moves it.
        b->setActivationState(DISABLE_DEACTIVATION);
        world->addRigidBody(b.get(), gKinematic, gDynamic | gTrigger | gRay);
        cars.push_back(b.get());
        carShapeOffset.push_back(btTransform(btQuaternion::getIdentity(), bt(box->center())));
        objects.push_back(std::move(b));
      } else {
        btVector3 inertia;
        shape->calculateLocalInertia(body->mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(body->mass(), nullptr, shape, inertia);
        ci.m_startWorldTransform = pose;
        auto b = std::make_unique<btRigidBody>(ci);
        b->setActivationState(DISABLE_DEACTIVATION);
        world->addRigidBody(b.get(), gDynamic, gStatic | gDynamic | gKinematic | gTrigger | gRay);
        // With several dynamic boxes, the last one found would be the one step() drives.
        bus = b.get();
        busOffset = btTransform(btQuaternion::getIdentity(), bt(box->center()));
        objects.push_back(std::move(b));
      }
    }
  }
  ~Raw() {
    // The objects are declared after the world and so are destroyed before it. Taking them out
    // first keeps the world from holding pointers to freed bodies.
    for (auto& o : objects) world->removeCollisionObject(o.get());
  }
  // Closest-hit cast with length in world units; dir is expected to be of unit length. It counts
  // itself in rays, which later gives the rays per step.
  bool ray(const btVector3& from, const btVector3& dir, float len) {
    ++rays;
    btCollisionWorld::ClosestRayResultCallback cb(from, from + dir * len);
    cb.m_collisionFilterGroup = gRay;
    cb.m_collisionFilterMask = gStatic | gDynamic | gKinematic | gTrigger;
    world->rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
    return cb.hasHit();
  }
  void step() {
    // The frame index wraps, so the recording replays as a loop. It must hold at least one frame,
    // or the modulo would divide by zero.
    const auto& carPoses = rec->cars[frame % rec->cars.size()];
    // Bodies and recorded poses are paired by index, both gathered in tree order, up to the
    // shorter list.
    const size_t n = std::min(cars.size(), carPoses.size());
    for (size_t i = 0; i < n; ++i) {
      const btTransform t(bt(carPoses[i].q), bt(carPoses[i].p));
      cars[i]->getMotionState();  // none: poses are set directly, as a kinematic move
      cars[i]->setWorldTransform(t * carShapeOffset[i]);
      // With both transforms equal, Bullet derives no velocity for the kinematic body from the
      // jump.
      cars[i]->setInterpolationWorldTransform(t * carShapeOffset[i]);
    }
    if (bus != nullptr) {
      const Pose& b = rec->bus[frame % rec->bus.size()];
      const Pose& next = rec->bus[(frame + 1) % rec->bus.size()];
      // The velocity that carries the bus to its next recorded pose: 0.2 units between frames
      // gives 0.2 / 0.02 = 10 units per second.
      bus->setLinearVelocity(bt((next.p - b.p) / kDt));
      // An upward force of mass times 9.81 cancels gravity. Bullet clears forces after a step, so
      // it is applied anew here.
      bus->applyCentralForce(btVector3(0, 9.81f / bus->getInvMass(), 0));
      bus->setCenterOfMassTransform(btTransform(bt(b.q), bt(b.p)) * busOffset);
    }
    // Zero substeps makes Bullet take one step of exactly kDt, without accumulating or
    // interpolating time.
    world->stepSimulation(kDt, 0, kDt);
    // The cars' sight rays, as the scripts cast them: stop at the first that hits.
    for (size_t i = 0; i < n; ++i) {
      const Quat q = carPoses[i].q;
      for (int k = 0; k < 3; ++k) {
        // The side rays are yawed 12 degrees off the car's heading. A car casts one to three rays,
        // depending on which hits first.
        const Quat sq = q * math::euler(0.0f, sightYaw[k], 0.0f);
        if (ray(bt(carPoses[i].p + q * sightAt[k]), bt(sq * math::kForward), 10.0f)) break;
      }
    }
    if (bus != nullptr) {
      const Pose& b = rec->bus[frame % rec->bus.size()];
      ray(bt(b.p), bt(b.q * math::kForward), 30.0f);
      ray(bt(b.p), bt(b.q * math::kForward), 10.0f);
    }
    ++frame;
  }
};

// Flies the level on by the given number of frames, noting poses after each, so index i in cars
// and bus is the same moment.
Recording record(Flight& f, int frames) {
  Recording r;
  for (int i = 0; i < frames; ++i) {
    f.frame();
    std::vector<Pose> cs;
    for (SceneObject* c : f.cars) cs.push_back({c->position(), c->rotation()});
    r.cars.push_back(std::move(cs));
    r.bus.push_back({f.bus->position(), f.bus->rotation()});
  }
  return r;
}

// One engine frame of the level in flight.
void BM_LevelFrame(benchmark::State& state) {
  // Set-up and warm-up lie outside the timed loop. The 1500 frames are 30 simulated seconds.
  Flight f;
  for (int i = 0; i < 1500; ++i) f.frame();  // up to cruise height, traffic under way
  for (auto _ : state) f.frame();
  state.counters["bus_y"] = f.bus->position().y;
  state.counters["cars"] = static_cast<double>(f.cars.size());
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// Both in alternating batches; each side's figure is its fastest batch.
void BM_LevelFrameVsRawBullet(benchmark::State& state) {
  Flight f;
  for (int i = 0; i < 1500; ++i) f.frame();
  // 3000 frames make a loop of 60 simulated seconds for raw to replay. rec is declared before raw
  // and so outlives the pointer raw keeps to it.
  const Recording rec = record(f, 3000);
  Raw raw(f, rec);
  for (int i = 0; i < 100; ++i) raw.step();
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 50;
  double bestRaw = 1e9, bestOurs = 1e9;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) raw.step();
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) f.frame();
    const auto t2 = Clock::now();
    // Mean microseconds per step within the batch: 25,000 for 50 steps counts as 500. The minimum
    // drops batches slowed by other work.
    bestRaw = std::min(bestRaw, std::chrono::duration<double, std::micro>(t1 - t0).count() / kBatch);
    bestOurs = std::min(bestOurs, std::chrono::duration<double, std::micro>(t2 - t1).count() / kBatch);
  }
  state.counters["raw_us"] = bestRaw;
  state.counters["frame_us"] = bestOurs;
  state.counters["ratio"] = bestOurs / bestRaw;
  // Averaged over all steps, the 100 warm-up ones included; those also keep the divisor above
  // zero.
  state.counters["raw_rays_per_step"] = static_cast<double>(raw.rays) / static_cast<double>(raw.frame);
  state.counters["raw_cars"] = static_cast<double>(raw.cars.size());
}
BENCHMARK(BM_LevelFrameVsRawBullet)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The autopilot plays level 1 from the load to the completion: game seconds per wall second.
void BM_AutopilotLevelOne(benchmark::State& state) {
  double sim = 0.0, wall = 0.0;
  for (auto _ : state) {
    // A fresh game per iteration, built before the clock starts, so wall covers the autopilot's
    // run alone.
    Game g;
    g.store->setInt("unlocklevelno", 1);
    autopilot::AutopilotOptions o;
    o.level = 1;
    o.maxSeconds = 600.0;
    std::ostringstream out;
    autopilot::Autopilot pilot(*g.engine, o, out);
    const auto t0 = std::chrono::steady_clock::now();
    if (pilot.run() != 0) state.SkipWithError("the autopilot did not complete level 1");
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    sim += g.engine->time().unscaledTime();
  }
  // Totals over both iterations: 120 simulated seconds played in 4 wall seconds would give 30.
  state.counters["sim_s_per_wall_s"] = sim / wall;
}
BENCHMARK(BM_AutopilotLevelOne)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
