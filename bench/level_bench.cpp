// The level scene in flight: the bus flying over the city with the traffic, the signals, the
// HUD and every script, one engine frame per physics step. Against it, raw Bullet stepping the
// same colliders (taken from the loaded scene: static boxes and triggers, the kinematic cars,
// the dynamic bus) moved along the poses our run recorded, and casting the rays the scripts
// cast (each car: centre, then left, then right until one hits; the bus: its two) through the
// same box query as ours, so a quicker query helps both sides alike.
// Only frames in flight count: the level is loaded again well before its countdown runs out,
// and a frame with the time scale off 1 or the bus on the ground stops the benchmark; so does
// traffic that stood still (fewer than half the cars moved in the timed frames' load).
// LevelScale: the same flight over levels generated with more traffic cars or buildings.
// Also: how many simulated seconds the autopilot plays per wall-clock second.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/flight_pilot.h"
#include "app/game_setup.h"
#include "game/flight/game_control.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/ray_query.h"  // the query both sides share
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/sound/sound_mixer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"

using namespace sky;

namespace {

constexpr float kDt = 0.02f;
// The level's countdown ends near 580 game seconds; the flight starts over well before.
constexpr double kReloadAfter = 480.0;
constexpr int kClimbFrames = 1500;  // up to cruise height, traffic under way
constexpr float kMinFlightHeight = 10.0f;

// ---- the game, in-process ------------------------------------------------------------------
struct Game {
  std::unique_ptr<Engine> engine;
  // input and store are borrowed from shared pointers handed to the engine in the constructor. Use
  // them only while engine is alive.
  Input* input = nullptr;
  PreferenceStore* store = nullptr;

  explicit Game(const std::string& assets = SKYBUS_ASSETS_DIR) {
    app::registerAllTypes();
    EngineConfig cfg;
    cfg.headless = true;
    cfg.frameDt = kDt;
    cfg.fixedDt = kDt;
    AssemblyConfig assembly;
    assembly.engine = cfg;
    assembly.adsMode = "fill";
    assembly.assetsDir = assets;
    assembly.buildList = {"level.json"};
    AssembledEngine built = assembleEngine(assembly);
    engine = std::move(built.engine);
    input = built.input;
    store = built.store;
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
  size_t buildings = 0;
  autopilot::FlightPilot pilot;
  autopilot::Controls held;
  Vec3 targets[2] = {{-120.0f, 0.0f, -60.0f}, {120.0f, 0.0f, 60.0f}};
  int leg = 0;
  double loadedAt = 0.0;
  int loads = 0;

  explicit Flight(const std::string& assets = SKYBUS_ASSETS_DIR) : game(assets) { launch(); }

  // Loads the level and climbs to cruise height.
  void launch() {
    game.store->setInt("levelno", 1);
    if (!game.engine->loadNow(0)) std::abort();
    ++loads;
    game.engine->runFrame();
    bus = nullptr;
    cars.clear();
    buildings = 0;
    for (SceneObject* o : allObjects(*game.engine)) {
      if (o->activeInTree() && o->tag() == "Player") bus = o;
      if (o->tag() == "trafic") cars.push_back(o);
      if (o->tag() == "building") ++buildings;
    }
    if (SceneObject* logic = game.engine->scene().findPath("GameLogic")) {
      if (auto* gc = logic->getComponent<GameControl>()) gc->objectiveok();
    }
    if (bus == nullptr) std::abort();
    loadedAt = game.engine->time().time();
    game.engine->runFrames(10);
    pilot.reset(view(), kDt, autopilot::busFlightOf(*bus));
    leg = 0;
    for (int i = 0; i < kClimbFrames; ++i) frame();
  }
  bool dueForReload() const { return game.engine->time().time() - loadedAt > kReloadAfter; }
  // Why the frames just run are not a level in flight, or empty.
  std::string notInFlight() const {
    const float scale = game.engine->time().timeScale();
    if (scale != 1.0f) return "time scale " + std::to_string(scale) + ", not 1: the level is not in flight";
    if (bus->position().y < kMinFlightHeight) {
      return "the bus is at height " + std::to_string(bus->position().y) + ", not flying";
    }
    return {};
  }
  autopilot::BusView view() const { return {bus->position(), bus->forward(), bus->up()}; }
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
  void frame() {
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
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btRigidBody*> cars;
  std::vector<btTransform> carShapeOffset;
  btRigidBody* bus = nullptr;
  btTransform busOffset;
  const Recording* rec = nullptr;
  size_t frame = 0;
  long long rays = 0;
  // The ray grid, kept as our world keeps its own: statics filed once, the bodies each step.
  physics_detail::RayGrid grid;
  // Sight points in a car's own axes: centre, left, right (position, yaw in degrees).
  const Vec3 sightAt[3] = {{0.0f, 0.8f, 2.0f}, {-0.8f, 0.8f, 2.0f}, {0.8f, 0.8f, 2.0f}};
  const float sightYaw[3] = {0.0f, -12.0f, 12.0f};

  Raw(Flight& f, const Recording& r) : rec(&r) {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setForceUpdateAllAabbs(false);
    world->setGravity({0, -9.81f, 0});
    for (SceneObject* o : allObjects(*f.game.engine)) {
      auto* box = o->getComponent<BoxCollider>();
      if (box == nullptr || !o->activeInTree() || !box->enabled()) continue;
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
          world->addCollisionObject(c.get(), gTrigger, gDynamic | gKinematic | gRay);
        } else {
          world->addCollisionObject(c.get(), gStatic, gDynamic | gRay);
        }
        grid.insertFixed(c.get());
        objects.push_back(std::move(c));
      } else if (body->isKinematic()) {
        btRigidBody::btRigidBodyConstructionInfo ci(0.0f, nullptr, shape);
        ci.m_startWorldTransform = pose;
        auto b = std::make_unique<btRigidBody>(ci);
        b->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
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
        bus = b.get();
        busOffset = btTransform(btQuaternion::getIdentity(), bt(box->center()));
        objects.push_back(std::move(b));
      }
    }
    refileMoving();
  }
  void refileMoving() {
    grid.clearMoving();
    for (btRigidBody* car : cars) grid.addMoving(car);
    grid.addMoving(bus);
  }
  ~Raw() {
    for (auto& o : objects) world->removeCollisionObject(o.get());
  }
  bool ray(const btVector3& from, const btVector3& dir, float len) {
    ++rays;
    float fraction = 1.0f;
    return physics_detail::nearestBoxFraction(grid, from, from + dir * len, gRay,
                                              gStatic | gDynamic | gKinematic | gTrigger, fraction);
  }
  void step() {
    const auto& carPoses = rec->cars[frame % rec->cars.size()];
    const size_t n = std::min(cars.size(), carPoses.size());
    for (size_t i = 0; i < n; ++i) {
      const btTransform t(bt(carPoses[i].q), bt(carPoses[i].p));
      cars[i]->setWorldTransform(t * carShapeOffset[i]);
      cars[i]->setInterpolationWorldTransform(t * carShapeOffset[i]);
    }
    if (bus != nullptr) {
      const Pose& b = rec->bus[frame % rec->bus.size()];
      const Pose& next = rec->bus[(frame + 1) % rec->bus.size()];
      bus->setLinearVelocity(bt((next.p - b.p) / kDt));
      bus->applyCentralForce(btVector3(0, 9.81f / bus->getInvMass(), 0));
      bus->setCenterOfMassTransform(btTransform(bt(b.q), bt(b.p)) * busOffset);
    }
    world->stepSimulation(kDt, 0, kDt);
    grid.refreshMoving();  // as our world does after its step
    // The cars' sight rays, as the scripts cast them: stop at the first that hits.
    for (size_t i = 0; i < n; ++i) {
      const Quat q = carPoses[i].q;
      for (int k = 0; k < 3; ++k) {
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

// Runs n frames of the flight, reloading first when the countdown nears its end; false (and
// the benchmark stopped) when they were not all in flight.
bool flyBatch(benchmark::State& state, Flight& f, int n) {
  for (int i = 0; i < n; ++i) {
    f.frame();
    if (std::string why = f.notInFlight(); !why.empty()) {
      state.SkipWithError(why.c_str());
      return false;
    }
  }
  return true;
}

// One engine frame of the level in flight; `us_per_frame` as a counter.
void flyTimed(benchmark::State& state, Flight& f) {
  // Where the cars stood when the frames of this load began: a jam would time cars at rest.
  std::vector<Vec3> carsAt;
  double markedAt = 0.0;
  auto mark = [&] {
    markedAt = f.game.engine->time().time();
    carsAt.clear();
    for (SceneObject* c : f.cars) carsAt.push_back(c->position());
  };
  mark();
  double flying = 0.0;  // seconds in the timed frames, for the message of a jam
  for (auto _ : state) {
    if (f.dueForReload()) {
      state.PauseTiming();
      f.launch();
      mark();
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    if (!flyBatch(state, f, 1)) break;
    flying += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  if (state.error_occurred()) return;
  // A short run (the first, sizing one) gives the cars too little time to be seen moving:
  // fly on, untimed, until they have had ten game seconds.
  const double since = f.game.engine->time().time() - markedAt;
  for (int i = 0; i < static_cast<int>((10.0 - since) / static_cast<double>(kDt)); ++i) f.frame();
  size_t moved = 0;
  for (size_t i = 0; i < f.cars.size(); ++i) moved += math::length(f.cars[i]->position() - carsAt[i]) > 1.0f ? 1 : 0;
  if (2 * moved < f.cars.size()) {
    // Standing cars skip their moves: a figure from a jam would flatter the level.
    char why[200];
    std::snprintf(why, sizeof why, "the traffic is jammed: %zu of %zu cars moved (%.1f us a frame over %lld timed)",
                  moved, f.cars.size(), 1e6 * flying / static_cast<double>(std::max<int64_t>(1, state.iterations())),
                  static_cast<long long>(state.iterations()));
    state.SkipWithError(why);
    return;
  }
  state.counters["cars_moved"] = static_cast<double>(moved);
  state.counters["us_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-6,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bus_y"] = f.bus->position().y;
  state.counters["cars"] = static_cast<double>(f.cars.size());
  state.counters["buildings"] = static_cast<double>(f.buildings);
  state.counters["loads"] = f.loads;
}

void BM_LevelFrame(benchmark::State& state) {
  Flight f;
  flyTimed(state, f);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// Both in alternating batches; each side's figure is its fastest batch.
void BM_LevelFrameVsRawBullet(benchmark::State& state) {
  Flight f;
  const Recording rec = record(f, 3000);
  if (std::string why = f.notInFlight(); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  Raw raw(f, rec);
  for (int i = 0; i < 100; ++i) raw.step();
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 50;
  double bestRaw = 1e9, bestOurs = 1e9;
  for (auto _ : state) {
    if (f.dueForReload()) f.launch();  // between batches: neither side is timed
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) raw.step();
    const auto t1 = Clock::now();
    if (!flyBatch(state, f, kBatch)) return;
    const auto t2 = Clock::now();
    bestRaw = std::min(bestRaw, std::chrono::duration<double, std::micro>(t1 - t0).count() / kBatch);
    bestOurs = std::min(bestOurs, std::chrono::duration<double, std::micro>(t2 - t1).count() / kBatch);
  }
  state.counters["raw_us"] = bestRaw;
  state.counters["frame_us"] = bestOurs;
  state.counters["ratio"] = bestOurs / bestRaw;
  state.counters["raw_rays_per_step"] = static_cast<double>(raw.rays) / static_cast<double>(raw.frame);
  state.counters["raw_cars"] = static_cast<double>(raw.cars.size());
  state.counters["loads"] = f.loads;
}
BENCHMARK(BM_LevelFrameVsRawBullet)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// ---- the level at scale ---------------------------------------------------------------------
// Objects with this tag in a scene file (the committed level is the 1x measure).
size_t countTagged(const nlohmann::json& j, const std::string& tag) {
  size_t n = 0;
  if (j.is_object()) {
    if (auto t = j.find("tag"); t != j.end() && t->is_string() && t->get<std::string>() == tag) ++n;
    for (const auto& v : j) n += countTagged(v, tag);
  } else if (j.is_array()) {
    for (const auto& v : j) n += countTagged(v, tag);
  }
  return n;
}
size_t plainCount(const std::string& tag) {
  std::ifstream in(std::string(SKYBUS_ASSETS_DIR) + "/scenes/level.json");
  const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  return scene.is_discarded() ? 0 : countTagged(scene, tag);
}

// An assets folder like ours whose level scene the generator wrote with `cars` times the
// traffic and every building split into `buildings` parts; made once per pair.
std::string scaledAssets(int cars, int buildings, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path src = SKYBUS_ASSETS_DIR;
  const fs::path dir = fs::temp_directory_path() /
                       ("skybus-levelscale-" + std::to_string(::getpid()) + "-" + std::to_string(cars) + "x" +
                        std::to_string(buildings));
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir / "scenes", ec);
  for (const auto& e : fs::directory_iterator(src, ec)) {
    if (e.path().filename() != "scenes") fs::create_directory_symlink(e.path(), dir / e.path().filename(), ec);
  }
  for (const auto& e : fs::directory_iterator(src / "scenes", ec)) {
    if (e.path().filename() != "level.json") fs::create_symlink(e.path(), dir / "scenes" / e.path().filename(), ec);
  }
  if (ec) {
    error = "could not prepare " + dir.string() + ": " + ec.message();
    return {};
  }
  const std::string tool = SKYBUS_MAKE_LEVEL, srcArg = src.string(), carsArg = std::to_string(cars),
                    buildingsArg = std::to_string(buildings), out = (dir / "scenes" / "level.json").string();
  std::vector<char*> argv;
  for (const std::string* a : {&tool, &srcArg}) argv.push_back(const_cast<char*>(a->c_str()));
  const std::string c1 = "--cars", c2 = "--buildings", c3 = "--scene";
  for (const std::string* a : {&c1, &carsArg, &c2, &buildingsArg, &c3, &out}) {
    argv.push_back(const_cast<char*>(a->c_str()));
  }
  argv.push_back(nullptr);
  // Its report goes to stderr: stdout carries the benchmark's JSON.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t pid = 0;
  int status = 0;
  const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = tool + " could not write " + out;
    return {};
  }
  return dir.string();
}

void BM_LevelScale(benchmark::State& state) {
  const auto cars = static_cast<int>(state.range(0));
  const auto buildings = static_cast<int>(state.range(1));
  std::string error;
  const std::string assets = scaledAssets(cars, buildings, error);
  if (assets.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  {
    Flight f(assets);
    // The level the generator was asked for: so many times the plain level's cars and buildings.
    const size_t wantCars = static_cast<size_t>(cars) * plainCount("trafic");
    const size_t wantBuildings = static_cast<size_t>(buildings) * plainCount("building");
    if (wantCars == 0 || f.cars.size() != wantCars || f.buildings != wantBuildings) {
      const std::string why = "the scaled level has " + std::to_string(f.cars.size()) + " cars and " +
                              std::to_string(f.buildings) + " buildings, not " + std::to_string(wantCars) +
                              " and " + std::to_string(wantBuildings);
      state.SkipWithError(why.c_str());
    } else {
      flyTimed(state, f);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(assets, ec);
}
BENCHMARK(BM_LevelScale)
    ->ArgNames({"cars", "buildings"})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({16, 1})
    ->Args({1, 4})
    ->Args({1, 16})
    ->Unit(benchmark::kMicrosecond);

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
