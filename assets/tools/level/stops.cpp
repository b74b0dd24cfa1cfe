// The stop and drop-off templates. Both carry the parking area (child 0: the pad, its four
// triggers "park1".."park4", two levels below the root, and its painted markings) and the
// marker (child 1); these two vanish once the stop is served. The triggers sit in a tight
// square at the centre of the pad and reach only 0.8 m up, so a bus covers all four only when
// it stands on the pad.
#include <cmath>
#include <string>

#include "layout.h"

namespace level {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Four white corner brackets painted on the pad round a bus's footprint: from above (the
// landing aid's view) they show where the bus has to stand. They glow as the parking bar fills.
J markings() {
  J marks = object("Markings");
  at(marks, {0.0, 0.04, 0.0});
  add(marks, component("ParkingGlow"));
  const double hx = 1.7, hz = 5.0, w = 0.3, along = 1.8, across = 1.2;
  for (int i = 0; i < 4; ++i) {
    const double sx = i % 2 == 0 ? -1.0 : 1.0, sz = i < 2 ? 1.0 : -1.0;
    J m = object("Mark" + std::to_string(i + 1));
    at(m, {sx * hx, 0.0, sz * hz});
    J a = object("Along");
    at(a, {0.0, 0.0, -sz * (along - w) / 2.0});
    add(a, meshLook("plane", {w, 0.0, along}, "#ffffff"));
    child(m, std::move(a));
    J c = object("Across");
    at(c, {-sx * (across - w) / 2.0, 0.0, 0.0});
    add(c, meshLook("plane", {across, 0.0, w}, "#ffffff"));
    child(m, std::move(c));
    child(marks, std::move(m));
  }
  return marks;
}

J parkingArea(const std::string& padColour) {
  J area = object("ParkingArea");
  J pad = object("Pad");
  at(pad, {0.0, 0.02, 0.0});
  add(pad, meshLook("plane", {6.0, 0.0, 12.0}, padColour));
  child(area, std::move(pad));
  const double off = 0.35;
  const V3 corners[4] = {{-off, 0.4, off}, {off, 0.4, off}, {-off, 0.4, -off}, {off, 0.4, -off}};
  for (int i = 0; i < 4; ++i) {
    const std::string t = "park" + std::to_string(i + 1);
    J trigger = object(t);
    tag(trigger, t);
    at(trigger, corners[i]);
    add(trigger, boxCollider({0.5, 0.8, 0.5}, true));
    child(area, std::move(trigger));
  }
  child(area, markings());
  return area;
}

// Three glowing chevrons over the pad; ParkingAnimScript darkens one at a time.
J marker(const std::string& colour, J beaconObject) {
  J m = object("Marker");
  at(m, {0.0, 9.0, 0.0});
  add(m, component("ParkingAnimScript"));
  for (int i = 0; i < 3; ++i) {
    J part = object("Arrow" + std::to_string(i));
    at(part, {0.0, 2.0 - 1.4 * i, 0.0});
    add(part, glowLook("box", {1.6 - 0.4 * i, 0.5, 1.6 - 0.4 * i}, colour));
    child(m, std::move(part));
  }
  child(m, std::move(beaconObject));  // child 3: ParkingAnimScript leaves it lit
  return m;
}

// A column of light over the pad, from above the roofs up into the sky, that no fog hides:
// seen from anywhere in the city. Part of the marker, so it goes when the stop is served.
J beacon(const std::string& colour, const std::string& glow) {
  J b = object("Beacon");
  at(b, {0.0, 96.0, 0.0});  // the marker stands 9 m up: this spans 27 m to 183 m
  add(b, component("MeshLook", {{"shape", "box"}, {"size", vec({2.4, 156.0, 2.4})}, {"color", colour},
                                {"emissive", true}, {"emissiveColor", glow}, {"throughFog", true}}));
  return b;
}

// Yaw (degrees) that turns +z towards dir on the ground.
double yawTowards(double dx, double dz) { return std::atan2(dx, dz) * 180.0 / kPi; }

J walker(int i, V3 pos) {
  J w = object("Walker" + std::to_string(i));
  at(w, pos);
  rot(w, {0.0, yawTowards(-pos.x, -pos.z), 0.0});
  // dollar and cashtext name HUD objects: the scene's instance sets them.
  add(w, disabled(component("characterMovement")));
  add(w, component("Animator"));
  // Dressed at load from the palette, by the walker's path and seed.
  add(w, component("PersonFigure", {{"height", 1.7}, {"seed", i}}));
  // A trigger, so a walker that reaches the bus never shoves it.
  add(w, boxCollider({0.4, 1.6, 0.4}, true));
  return w;
}

// The island the stop's people wait on, in the middle of the street beside the pad: a kerbed
// slab, and on it a shelter of a slate roof on two posts, a glass back and a bench, with the
// stop's sign on a post. Looks only: nothing here collides.
J island(V3 pos) {
  J isl = object("Island");
  // Clear of the cars that cross the junction on the other street's near lane.
  at(isl, {pos.x - 0.6, 0.075, pos.z});
  add(isl, meshLook("box", {3.2, 0.15, 7.4}, "#c9c4ba"));
  return isl;
}

J shelter(V3 pos) {
  J s = object("Shelter");
  at(s, pos);
  J roof = object("Roof");
  at(roof, {-0.2, 1.35, 0.0});
  add(roof, meshLook("box", {1.9, 0.12, 5.2}, "#5f6b78"));
  child(s, std::move(roof));
  for (int i = 0; i < 2; ++i) {
    J post = object("Post" + std::to_string(i));
    at(post, {0.5, 0.05, i == 0 ? -2.3 : 2.3});
    add(post, meshLook("box", {0.12, 2.5, 0.12}, "#5f6b78"));
    child(s, std::move(post));
  }
  J back = object("Back");
  at(back, {0.55, 0.15, 0.0});
  add(back, meshLook("box", {0.06, 1.9, 4.4}, "#6d8fb0"));
  child(s, std::move(back));
  J bench = object("Bench");
  at(bench, {0.15, -0.75, 0.0});
  add(bench, meshLook("box", {0.5, 0.1, 3.0}, "#8a5a3b"));
  child(s, std::move(bench));
  J sign = object("Sign");
  at(sign, {0.0, 1.0, 3.2});
  add(sign, glowLook("box", {0.2, 0.8, 0.8}, "#f2c230"));
  J pole = object("Pole");
  at(pole, {0.0, -1.1, 0.0});
  add(pole, meshLook("box", {0.1, 1.6, 0.1}, "#5f6b78"));
  child(sign, std::move(pole));
  child(s, std::move(sign));
  return s;
}

// The school's gate on the drop-off's island, which the passengers walk through: two brick
// piers and a lintel with the school's yellow board, open between them, and a low railing on
// either side. The goal object itself (child 2 of the drop-off) has no look, so no one walks
// into a wall.
J schoolGate(V3 pos) {
  J goal = object("SchoolGate");
  at(goal, pos);
  for (int i = 0; i < 2; ++i) {
    const double side = i == 0 ? -1.0 : 1.0;
    J pier = object("Pier" + std::to_string(i));
    at(pier, {0.0, 0.6, side * 2.2});
    add(pier, meshLook("box", {0.6, 3.0, 0.6}, "#c0664f"));
    child(goal, std::move(pier));
    J rail = object("Railing" + std::to_string(i));
    at(rail, {0.0, -0.3, side * 3.3});
    add(rail, meshLook("box", {0.12, 1.0, 1.6}, "#2f7de1"));
    child(goal, std::move(rail));
  }
  J lintel = object("Lintel");
  at(lintel, {0.0, 2.25, 0.0});
  add(lintel, meshLook("box", {0.7, 0.5, 5.0}, "#c0664f"));
  J board = object("Board");
  at(board, {-0.4, 0.0, 0.0});
  add(board, meshLook("box", {0.1, 0.4, 3.0}, "#ffcc33"));
  child(lintel, std::move(board));
  child(goal, std::move(lintel));
  return goal;
}

}  // namespace

J stopTemplate() {
  J root = object("Stop");
  child(root, parkingArea("#f2c230"));
  child(root, marker("#3cff6e", beacon(kStopBeacon, "#661156")));
  // Child 2 and later stay when the stop is served.
  J group = object("passenger");
  for (int i = 0; i < 3; ++i) {
    child(group, walker(i, {7.0, 0.9, -2.0 + 2.0 * i}));
  }
  child(root, std::move(group));
  child(root, shelter({8.8, 1.3, 0.0}));
  child(root, island({8.8, 0.0, 0.0}));
  return J{{"root", std::move(root)}};
}

J dropOffTemplate() {
  J root = object("DropOff");
  child(root, parkingArea("#4fc3f7"));
  child(root, marker("#4fc3f7", beacon(kDropOffBeacon, "#391866")));
  // Child 2: where the passengers walk to, the school's entrance.
  child(root, schoolGate({9.0, 0.9, 0.0}));
  child(root, island({8.8, 0.0, 0.0}));
  return J{{"root", std::move(root)}};
}

}  // namespace level
