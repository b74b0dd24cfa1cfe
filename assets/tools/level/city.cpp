// The city: one ground slab, the street grid painted on it and a block of four tagged
// buildings between every four streets, their heights drawn from a fixed hash.
#include <algorithm>
#include <cstdint>
#include <string>

#include "layout.h"

namespace level {

namespace {

// A small fixed hash (so the city is the same on every run and machine).
uint32_t mix(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

double roofHeight(int bx, int bz, int part) {
  const uint32_t h = mix(static_cast<uint32_t>((bx + 10) * 131 + (bz + 10) * 17 + part * 7 + 1));
  const double t = static_cast<double>(h % 1000U) / 999.0;
  return kMinRoof + t * (kMaxRoof - kMinRoof);
}

const char* facadeColour(int n) {
  static const char* colours[] = {"#c9b79c", "#9fa8b3", "#b58b6b", "#d8d2c4", "#8d9c8a", "#a7a1c2"};
  return colours[n % 6];
}

J building(const std::string& name, V3 centre, double w, double d, double h, int shade) {
  J b = object(name);
  tag(b, "building");
  at(b, {centre.x, h / 2.0, centre.z});
  add(b, boxCollider({w, h, d}));
  add(b, meshLook("box", {w, h, d}, facadeColour(shade)));
  // A flat roof slab, a little darker, so the heights read from above.
  J roof = object("Roof");
  at(roof, {0.0, h / 2.0 + 0.1, 0.0});
  add(roof, meshLook("box", {w - 1.0, 0.2, d - 1.0}, "#5e5e5e"));
  child(b, std::move(roof));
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
    J line = object("Line");
    at(line, {0.0, 0.01, 0.0});
    add(line, meshLook("plane", {span, 0.0, 0.3}, "#e8e3c8"));
    child(alongX, std::move(line));
    child(streets, std::move(alongX));

    J alongZ = object("StreetZ" + std::to_string(k + half));
    at(alongZ, {k * kPitch, 0.012, 0.0});
    add(alongZ, meshLook("plane", {kStreet, 0.0, span}, "#3b3b3e"));
    child(streets, std::move(alongZ));
  }
  out.push_back(std::move(streets));

  // Blocks between street lines; each holds four buildings with a lane between them.
  J city = object("City");
  const double lane = 4.0;
  const double part = (kBlock - lane) / 2.0;
  int shade = 0;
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
          child(block, building(name, {cx + ox, 0.0, cz + oz}, part, part, roofHeight(bx, bz, p), shade++));
          continue;
        }
        // Split into pieces on the same footprint, at the same height.
        const double piece = part / split;
        for (int q = 0; q < split * split; ++q) {
          const double px = cx + ox - part / 2.0 + piece * ((q % split) + 0.5);
          const double pz = cz + oz - part / 2.0 + piece * ((q / split) + 0.5);
          child(block, building(name + "_" + std::to_string(q), {px, 0.0, pz}, piece, piece,
                                roofHeight(bx, bz, p), shade));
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
