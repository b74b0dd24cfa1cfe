// The traffic: signalled crossroads (a ChowkSignalManager, one signal group per approach with
// its red, yellow and green lamps, a pole and a stop line) and traffic cars driving loops
// around blocks on the right-hand lane.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "layout.h"

namespace level {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLane = kStreet / 4.0;  // lane centre from the street's middle line
constexpr double kLaneStep = 3.5;        // from the plain lane to the kerb-side one: wider than a car's hold strip

struct Cell {
  int i, j;
};

V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 plus(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 times(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double len(V3 a) { return std::sqrt(dot(a, a)); }
V3 unit(V3 a) { return times(a, 1.0 / len(a)); }
// The right-hand side of a heading on the ground (+z ahead, +x right).
V3 rightOf(V3 d) { return {d.z, 0.0, -d.x}; }
double yawOf(V3 d) { return std::atan2(d.x, d.z) * 180.0 / kPi; }

// ---- signals ------------------------------------------------------------------------------

struct Crossroad {
  Cell at;
  // Headings of the cars each approach carries, in rotation order.
  std::vector<V3> approaches;
};

const V3 kEast{1, 0, 0}, kWest{-1, 0, 0}, kNorth{0, 0, 1}, kSouth{0, 0, -1};

std::vector<Crossroad> crossroads() {
  const std::vector<V3> four = {kEast, kNorth, kWest, kSouth};
  return {
      {{1, 1}, four},
      {{-1, -1}, four},
      {{1, -1}, four},
      {{-1, 1}, four},
      // On the city's edge: the outer arm carries no traffic.
      {{3, -1}, {kEast, kNorth, kSouth}},
      {{-3, -1}, {kWest, kSouth, kNorth}},
      {{1, 3}, {kNorth, kWest, kEast}},
  };
}

// One lamp of a group: a glowing disc in the housing, lit while active.
J lamp(const std::string& name, double y, const std::string& colour, bool lit) {
  J l = object(name);
  at(l, {0.0, y, -0.15});
  if (!lit) inactive(l);
  add(l, glowLook("sphere", {0.42, 0.42, 0.12}, colour));
  return l;
}

// The group governing cars that drive along `d` into the crossing at `c`. Its object stands
// at the kerb on the cars' right, facing them; local x is the group's right, z its forward.
J signalGroup(int index, V3 c, V3 d, const std::string& groupPath) {
  const V3 r = rightOf(d);
  const V3 groupPos = plus(c, plus(times(d, -(kStreet / 2.0 + 2.0)), times(r, kStreet / 2.0 + 1.0)));
  const V3 face = times(d, -1.0);
  const V3 faceRight = rightOf(face);
  auto local = [&](V3 world) {
    const V3 rel = sub(world, groupPos);
    return V3{dot(rel, faceRight), world.y, dot(rel, face)};
  };
  J g = object("Group" + std::to_string(index));
  at(g, groupPos);
  rot(g, {0.0, yawOf(face), 0.0});
  // Children 0, 1, 2: the red, yellow and green lamps (red lit until the cycle starts).
  child(g, lamp("Red", 5.6, "#ff2a1a", true));
  child(g, lamp("Yellow", 5.0, "#ffc21a", false));
  child(g, lamp("Green", 4.4, "#2aff4a", false));
  J pole = object("Pole");
  at(pole, {0.0, 3.0, 0.0});
  add(pole, meshLook("box", {0.2, 6.0, 0.2}, "#2d2d2d"));
  J housing = object("Housing");
  at(housing, {0.0, 2.0, 0.0});
  add(housing, meshLook("box", {0.6, 2.0, 0.3}, "#1b1b1b"));
  child(pole, std::move(housing));
  child(g, std::move(pole));
  // The stop line across the lanes of this approach: a static trigger the bus flies through,
  // which tells an entering car the group that governs it.
  J line = object("StopLine");
  tag(line, "sigstop");
  const V3 linePos = plus(c, plus(times(d, -(kStreet / 2.0 + 1.5)), times(r, kStreet / 4.0)));
  at(line, local({linePos.x, 1.5, linePos.z}));
  add(line, boxCollider({kStreet / 2.0 - 1.0, 3.0, 1.0}, true));
  add(line, component("SignalStopLine", {{"group", groupPath}}));
  J paint = object("Paint");
  at(paint, {0.0, -1.48, 0.0});
  add(paint, meshLook("plane", {kStreet / 2.0 - 1.0, 0.0, 0.5}, "#f4f4f4"));
  child(line, std::move(paint));
  child(g, std::move(line));
  return g;
}

J signals() {
  J root = object("Signals");
  int n = 0;
  for (const Crossroad& x : crossroads()) {
    const std::string name = "Chowk" + std::to_string(n++);
    J chowk = object(name);
    const V3 c = crossing(x.at.i, x.at.j);
    at(chowk, c);
    const bool three = x.approaches.size() == 3;
    add(chowk, component("ChowkSignalManager", {{"signalChowkType", three ? 3 : 4},
                                                {"greenLightDelay", 8.0},
                                                {"YellowLightDelay", 2.0},
                                                {"RedLightDelay", 6.0}}));
    J groups = J::array();
    for (size_t k = 0; k < x.approaches.size(); ++k) {
      const std::string path = "Signals/" + name + "/Group" + std::to_string(k);
      J g = signalGroup(static_cast<int>(k), c, x.approaches[k], path);
      // Children are placed relative to the crossing.
      const J& p = g["position"];
      g["position"] = vec({p[0].get<double>() - c.x, p[1].get<double>() - c.y, p[2].get<double>() - c.z});
      child(chowk, std::move(g));
    }
    child(root, std::move(chowk));
  }
  return root;
}

// ---- cars ---------------------------------------------------------------------------------

struct Loop {
  std::vector<Cell> corners;  // crossings in driving order
  int cars;
  double speed;
  double start;  // where on its side each car starts, as a fraction of the side
};

std::vector<Loop> loops() {
  return {
      {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, 3, 8.0, 0.25},
      {{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}, 3, 7.0, 0.25},
      {{{1, -1}, {3, -1}, {3, 1}, {1, 1}}, 3, 8.5, 0.25},
      {{{-1, 1}, {-3, 1}, {-3, -1}, {-1, -1}}, 3, 7.5, 0.25},
      // These share sides with others: their cars start further along.
      {{{-1, 1}, {1, 1}, {1, 3}, {-1, 3}}, 3, 8.0, 0.6},
      {{{1, -1}, {-1, -1}, {-1, -3}, {1, -3}}, 3, 7.0, 0.6},
      {{{-3, -1}, {3, -1}, {3, 1}, {-3, 1}}, 3, 9.0, 0.6},  // shares sides too
  };
}

// The lane's turning points: each crossing moved to the right of both the street it arrives
// on and the one it leaves on, `offset` from the middle line.
std::vector<V3> lanePoints(const Loop& l, double offset = kLane) {
  std::vector<V3> pts;
  const size_t n = l.corners.size();
  for (size_t k = 0; k < n; ++k) {
    const V3 prev = crossing(l.corners[(k + n - 1) % n].i, l.corners[(k + n - 1) % n].j);
    const V3 here = crossing(l.corners[k].i, l.corners[k].j);
    const V3 next = crossing(l.corners[(k + 1) % n].i, l.corners[(k + 1) % n].j);
    const V3 in = unit(sub(here, prev)), out = unit(sub(next, here));
    pts.push_back(plus(here, times(plus(rightOf(in), rightOf(out)), offset)));
  }
  return pts;
}

const char* carColour(int n) {
  static const char* colours[] = {"#d63031", "#0984e3", "#fdcb6e", "#00b894", "#e17055",
                                  "#6c5ce7", "#dfe6e9", "#2d3436"};
  return colours[n % 8];
}

J sightPoint(const std::string& name, double x, double yaw) {
  J s = object(name);
  // Inside the car's own box, so its rays never meet the car itself.
  at(s, {x, 0.8, 2.0});
  if (yaw != 0.0) rot(s, {0.0, yaw, 0.0});
  return s;
}

J car(int n, V3 pos, V3 heading, const std::vector<V3>& path, double speed) {
  const std::string name = "Car" + std::to_string(n);
  const std::string self = "Traffic/" + name;
  J c = object(name);
  tag(c, "trafic");
  at(c, pos);
  rot(c, {0.0, yawOf(heading), 0.0});
  add(c, component("RigidBody", {{"isKinematic", true}, {"useGravity", false}}));
  add(c, component("NavAgent", {{"speed", speed}, {"angularSpeed", 240.0}}));
  J wps = J::array();
  for (const V3& p : path) wps.push_back(vec(p));
  // Stopped while it touches the player's bus, so it never drives through it.
  add(c, component("PathMover", {{"waypoints", std::move(wps)},
                                 {"reachDistance", 0.3},
                                 {"holdWhileTouching", "Player"}}));
  // A trigger, so the bus's traffic rule sees the car and the car never shoves the bus.
  add(c, boxCollider({2.0, 1.6, 4.4}, true, {0.0, 0.8, 0.0}));
  add(c, component("DetectPlayerAhead", {{"center", self + "/center"},
                                         {"left", self + "/left"},
                                         {"right", self + "/right"}}));
  add(c, component("checkSignals"));
  add(c, component("TraficCarManager"));
  add(c, component("TrafficHold"));
  add(c, meshLook("box", {1.9, 1.0, 4.2}, carColour(n)));
  child(c, sightPoint("center", 0.0, 0.0));
  child(c, sightPoint("left", -0.8, -12.0));
  child(c, sightPoint("right", 0.8, 12.0));
  J cabin = object("Cabin");
  at(cabin, {0.0, 0.85, -0.3});
  add(cabin, meshLook("box", {1.7, 0.7, 2.2}, "#a4c8e1"));
  child(c, std::move(cabin));
  return c;
}

// A car `along` metres round the lane through `pts` from its first point, its waypoints from
// the one it heads for.
J carAlong(int n, const std::vector<V3>& pts, double along, double speed) {
  const size_t count = pts.size();
  size_t a = 0;
  while (along >= len(sub(pts[(a + 1) % count], pts[a]))) {
    along -= len(sub(pts[(a + 1) % count], pts[a]));
    a = (a + 1) % count;
  }
  const size_t b = (a + 1) % count;
  const V3 heading = unit(sub(pts[b], pts[a]));
  std::vector<V3> path;
  for (size_t w = 0; w < count; ++w) path.push_back(pts[(b + w) % count]);
  return car(n, plus(pts[a], times(heading, along)), heading, path, speed);
}

double perimeter(const std::vector<V3>& pts) {
  double total = 0.0;
  for (size_t k = 0; k < pts.size(); ++k) total += len(sub(pts[(k + 1) % pts.size()], pts[k]));
  return total;
}

J plainCars() {
  J root = object("Traffic");
  int n = 0;
  for (const Loop& l : loops()) {
    const std::vector<V3> pts = lanePoints(l);
    const size_t count = pts.size();
    for (int k = 0; k < l.cars; ++k) {
      // Part of the way along side k: clear of every stop line and of the other loops' cars.
      const size_t a = static_cast<size_t>(k) % count;
      const size_t b = (a + 1) % count;
      const V3 heading = unit(sub(pts[b], pts[a]));
      const V3 start = plus(pts[a], times(sub(pts[b], pts[a]), l.start));
      // Waypoints from the one it heads for, round the loop.
      std::vector<V3> path;
      for (size_t w = 0; w < count; ++w) path.push_back(pts[(b + w) % count]);
      child(root, car(n++, start, heading, path, l.speed));
    }
  }
  return root;
}

// Loops round single blocks, turning right at every corner: rings of neighbouring blocks
// run the streets between them in opposite directions, and each turns inside its own corner
// of a crossing, so no two rings share a lane or cross paths.
std::vector<Loop> blockRings() {
  std::vector<Loop> out;
  const int last = (kLines - 1) / 2;
  for (int i = -last; i < last; ++i) {
    for (int j = -last; j < last; ++j) {
      const double speed = 7.0 + 0.5 * static_cast<double>(out.size() % 5);
      out.push_back({{{i, j}, {i, j + 1}, {i + 1, j + 1}, {i + 1, j}}, 0, speed, 0.25});
    }
  }
  return out;
}

// The scaled traffic of the benchmarks: the plain level's cars and `multiple` - 1 times as
// many again on the block rings, in a lane of their own nearer the kerb, each ring's cars at
// equal steps round it. More cars on the plain loops alone close every gap and lock them.
J spreadCars(int multiple) {
  J root = plainCars();
  int n = static_cast<int>(root["children"].size());
  std::vector<Loop> rings = blockRings();
  int extra = 0;
  for (const Loop& l : loops()) extra += l.cars * (multiple - 1);
  for (size_t r = 0; extra > 0; r = (r + 1) % rings.size(), --extra) ++rings[r].cars;
  for (const Loop& l : rings) {
    const std::vector<V3> pts = lanePoints(l, kLane + kLaneStep);
    const double round = perimeter(pts);
    for (int k = 0; k < l.cars; ++k) {
      const double at = (l.start / static_cast<double>(pts.size()) + static_cast<double>(k) / l.cars) * round;
      child(root, carAlong(n++, pts, std::fmod(at, round), l.speed));
    }
  }
  return root;
}

}  // namespace

J trafficObjects(int carMultiple) {
  J out = J::array();
  out.push_back(signals());
  out.push_back(carMultiple > 1 ? spreadCars(carMultiple) : plainCars());
  return out;
}

}  // namespace level
