// The take-off route: three glowing gates that climb from the spawn crossing along the street
// to cruise height, and an arrow that points at the next gate. A new player who has just lifted
// off sees where to go: up and forward, above the roofs, where the stops can be seen.
#include "json_build.h"
#include "layout.h"

namespace level {

namespace {
const std::string& kRoute = paths::kTakeoffRoute;

J gate(int n, V3 place) {
  J g = object("Gate" + std::to_string(n));
  at(g, place);
  add(g, boxCollider({10, 4, 10}, true));
  add(g, component("Checkpoint"));
  add(g, glowLook("box", {10, 0.4, 10}, "#39d0ff"));
  return g;
}
}  // namespace

J takeoffRoute() {
  const V3 spawn = spawnPlace();
  J route = object(kRoute);
  child(route, gate(1, {spawn.x, 8, spawn.z}));
  child(route, gate(2, {spawn.x, 18, spawn.z + 25}));
  child(route, gate(3, {spawn.x, 30, spawn.z + 55}));
  J arrow = object("Arrow");
  at(arrow, {spawn.x + 6, 5, spawn.z});
  add(arrow, component("LookAtTargetController", {{"smooth", true}, {"damping", 6}}));
  add(arrow, glowLook("capsule", {0.6, 0.6, 2.4}, "#ffd23f"));
  child(route, std::move(arrow));
  const std::string base = kRoute + "/";
  add(route, component("CheckpointController",
                       {{"CheckpointsList", J::array({base + "Gate1", base + "Gate2", base + "Gate3"})},
                        {"Arrow", base + "Arrow"}}));
  J list = J::array();
  list.push_back(std::move(route));
  return list;
}

}  // namespace level
