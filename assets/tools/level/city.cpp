// The city: one ground slab, the street grid painted on it and a block of four tagged
// buildings between every four streets, their heights drawn from a fixed hash. Each building
// is a kind (tower, block, shop, house, and the school by the drop-off) told by its height and
// the hash; its body look leaves the top `crown` metres of the collider to the renderer's
// dressing (a set-back top, a parapet with roof clutter, a pitched roof), which the renderer
// also fills with windows, pavements, lamps, trees, cars and the hills round the city from a
// few figures (the CityDressing object), so none of it ships as scene data.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "layout.h"
#include "platform/core/random.h"

namespace level {

namespace {

double roofHeight(int bx, int bz, int part) {
  const uint32_t h = sky::mixBits(static_cast<uint32_t>((bx + 10) * 131 + (bz + 10) * 17 + part * 7 + 1));
  const double t = static_cast<double>(h % 1000U) / 999.0;
  return kMinRoof + t * (kMaxRoof - kMinRoof);
}

// The wall colours of docs/ART.md.
const char* facadeColour(int n) {
  static const char* colours[] = {"#f2e6cf", "#e8c99b", "#e88e6d", "#a9c49a", "#b7c7d6", "#c0664f"};
  return colours[n % 6];
}

struct Kind {
  const char* name;
  double crown;  // metres of the collider's top left to the dressing
};

// Low buildings are shops or houses, middling ones blocks (one roof in three with clutter),
// tall ones towers.
Kind kindOf(double h, uint32_t hash, bool school) {
  if (school) return {"school", 3.0};  // room for the flag
  if (h < 9.0) return hash % 2 == 0 ? Kind{"house", std::min(3.5, 0.4 * h)} : Kind{"shop", 1.0};
  if (h < 15.0) return {"block", hash % 3 == 0 ? 2.5 : 1.0};
  return {"tower", 4.0};
}

// The collider is the whole building, as the game has always had it; the body's look stands
// in a child, lower by half the crown, so the dressing's crown fills the collider's top.
J building(const std::string& name, V3 centre, double w, double d, double h, int shade, bool school) {
  const uint32_t hash = sky::mixBits(static_cast<uint32_t>(std::lround(centre.x * 7.0 + centre.z * 131.0 + 100000.0)));
  const Kind kind = kindOf(h, hash, school);
  J b = object(name);
  tag(b, "building");
  at(b, {centre.x, h / 2.0, centre.z});
  add(b, boxCollider({w, h, d}));
  const double tall = h - kind.crown;
  J body = object("Body");
  at(body, {0.0, -kind.crown / 2.0, 0.0});
  add(body, meshLook("box", {w, tall, d}, school ? "#c0664f" : facadeColour(shade)));
  add(body, component("Facade", {{"kind", kind.name}, {"crown", kind.crown}, {"seed", static_cast<int>(hash % 100000U)}}));
  if (std::string(kind.name) != "house") {
    // A flat roof inside the parapet, so the heights read from above.
    J roof = object("Roof");
    at(roof, {0.0, tall / 2.0 + 0.05, 0.0});
    add(roof, meshLook("box", {w - 0.8, 0.1, d - 0.8}, "#9a9a92"));
    child(body, std::move(roof));
  }
  child(b, std::move(body));
  return b;
}

}  // namespace

J cityObjects(int buildingSplit) {
  const int split = std::max(1, buildingSplit);
  J out = J::array();

  const double span = (kLines - 1) * kPitch + 2 * kPitch;
  J ground = object("Ground");
  at(ground, {0.0, -0.5, 0.0});
  add(ground, boxCollider({span + 200.0, 1.0, span + 200.0}));
  add(ground, meshLook("box", {span + 200.0, 1.0, span + 200.0}, "#6f8f55"));
  out.push_back(std::move(ground));

  J streets = object("Streets");
  const int half = kLines / 2;
  for (int k = -half; k <= half; ++k) {
    J alongX = object("StreetX" + std::to_string(k + half));
    at(alongX, {0.0, 0.01, k * kPitch});
    add(alongX, meshLook("plane", {span, 0.0, kStreet}, "#3b3b3e"));
    child(streets, std::move(alongX));

    J alongZ = object("StreetZ" + std::to_string(k + half));
    at(alongZ, {k * kPitch, 0.012, 0.0});
    add(alongZ, meshLook("plane", {kStreet, 0.0, span}, "#3b3b3e"));
    child(streets, std::move(alongZ));
  }
  out.push_back(std::move(streets));

  // What the renderer dresses the streets and the land round the city from.
  J dressing = object("CityDressing");
  add(dressing, component("CityDressing", {{"lines", kLines}, {"pitch", kPitch}, {"street", kStreet}, {"seed", 1}}));
  out.push_back(std::move(dressing));

  // Blocks between street lines; each holds four buildings with a lane between them.
  J city = object("City");
  const double lane = 4.0;
  const double part = (kBlock - lane) / 2.0;
  int shade = 0;
  // The school: the corner building across the street from the drop-off's gate.
  const V3 drop = dropOffPlace();
  const V3 schoolAt{drop.x + kPitch / 2.0 - (part + lane) / 2.0, 0.0, drop.z + kPitch / 2.0 - (part + lane) / 2.0};
  const auto isSchool = [&](V3 c) { return std::abs(c.x - schoolAt.x) < 1.0 && std::abs(c.z - schoolAt.z) < 1.0; };
  for (int bx = -half; bx < half; ++bx) {
    for (int bz = -half; bz < half; ++bz) {
      const double cx = (bx + 0.5) * kPitch;
      const double cz = (bz + 0.5) * kPitch;
      J block = object("Block_" + std::to_string(bx + half) + "_" + std::to_string(bz + half));
      at(block, {0.0, 0.0, 0.0});
      for (int p = 0; p < 4; ++p) {
        const double ox = (p % 2 == 0 ? -1.0 : 1.0) * (part + lane) / 2.0;
        const double oz = (p < 2 ? -1.0 : 1.0) * (part + lane) / 2.0;
        const std::string name = "Building" + std::to_string(p);
        if (split == 1) {
          const V3 spot{cx + ox, 0.0, cz + oz};
          child(block, building(name, spot, part, part, roofHeight(bx, bz, p), shade++, isSchool(spot)));
          continue;
        }
        // Split into pieces on the same footprint, at the same height.
        const double piece = part / split;
        for (int q = 0; q < split * split; ++q) {
          const double px = cx + ox - part / 2.0 + piece * ((q % split) + 0.5);
          const double pz = cz + oz - part / 2.0 + piece * ((q / split) + 0.5);
          child(block, building(name + "_" + std::to_string(q), {px, 0.0, pz}, piece, piece,
                                roofHeight(bx, bz, p), shade, false));
        }
        ++shade;
      }
      child(city, std::move(block));
    }
  }
  out.push_back(std::move(city));
  return out;
}

}  // namespace level
