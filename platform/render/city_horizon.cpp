// Beyond the streets: parks with trees and ponds on the grass round the city, then a wide
// plain with a ring of low hills and a lake that fade into the fog, so no edge of the world
// shows from any height the bus reaches.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "platform/render/city_build.h"

namespace sky::render {
namespace {

const glm::vec3 kGrass = rgb(0x7cbf5a), kPlain = rgb(0x6f8f55), kHills = rgb(0x9cc7a6);
const glm::vec3 kWater = rgb(0x5fa8d3), kSand = rgb(0xe8c99b), kPath = rgb(0xc9c4ba);
const glm::vec3 kTrunk = rgb(0x8a5a3b), kLeaves[2] = {rgb(0x4f9a45), rgb(0x7cbf5a)};

void flat(CityMeshBuilder& b, glm::vec3 c, float hx, float hz, glm::vec3 colour) {
  b.quad(c + glm::vec3(-hx, 0, -hz), c + glm::vec3(-hx, 0, hz), c + glm::vec3(hx, 0, hz), c + glm::vec3(hx, 0, -hz),
         {0, 1, 0}, colour);
}

// Fog and light are worked out per vertex, so a wide flat is cut into cells of about `cell`.
// Cells wholly inside `hole` (a square half-width about the origin) are left out.
void flatGrid(CityMeshBuilder& b, glm::vec3 c, float hx, float hz, glm::vec3 colour, float cell, float hole = 0.0f) {
  const int nx = std::max(1, static_cast<int>(std::ceil(2.0f * hx / cell)));
  const int nz = std::max(1, static_cast<int>(std::ceil(2.0f * hz / cell)));
  const float sx = 2.0f * hx / static_cast<float>(nx), sz = 2.0f * hz / static_cast<float>(nz);
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < nz; ++j) {
      const glm::vec3 m = c + glm::vec3(-hx + sx * (static_cast<float>(i) + 0.5f), 0, -hz + sz * (static_cast<float>(j) + 0.5f));
      if (std::abs(m.x) + sx * 0.5f <= hole && std::abs(m.z) + sz * 0.5f <= hole) continue;
      flat(b, m, sx * 0.5f, sz * 0.5f, colour);
    }
  }
}

void tree(CityMeshBuilder& b, glm::vec3 p, uint32_t r) {
  const float size = 0.9f + static_cast<float>(r % 7) * 0.1f;
  const glm::vec3 leaves = kLeaves[(r >> 3) % 2];
  b.prism(p, 0.22f, 2.2f * size, 5, kTrunk, false);
  b.cone(p + glm::vec3(0, 1.8f * size, 0), 2.2f * size, 3.0f * size, 6, leaves);
  b.cone(p + glm::vec3(0, 3.3f * size, 0), 1.6f * size, 2.5f * size, 6, leaves * 1.08f);
}

}  // namespace

void addParksAndHorizon(CityMeshBuilder& b, const CityPlan& plan) {
  const int half = plan.lines / 2;
  const float edge = static_cast<float>(half) * plan.pitch + plan.street * 0.5f;  // outer kerb
  const float park = edge + kPavement;
  const float reach = static_cast<float>(half + 2) * plan.pitch + 20.0f;  // the parks' far side
  // The outer pavements along the city's edge, and one park on each side.
  for (int s = 0; s < 4; ++s) {
    const glm::vec3 out = s == 0 ? glm::vec3(1, 0, 0) : s == 1 ? glm::vec3(-1, 0, 0) : s == 2 ? glm::vec3(0, 0, 1)
                                                                                            : glm::vec3(0, 0, -1);
    const glm::vec3 along(std::abs(out.z), 0, std::abs(out.x));
    b.beginChunk(false, false);
    const glm::vec3 walk = out * (edge - kPavement * 0.5f);
    for (int k = 0; k < 8; ++k) {
      const float t = -edge + edge * 0.25f * (static_cast<float>(k) + 0.5f);
      b.box(walk + along * t + glm::vec3(0, kKerb * 0.5f, 0),
            along * (edge * 0.25f) + glm::abs(out) * kPavement + glm::vec3(0, kKerb, 0), kPath);
    }
    const float depth = (reach - park) * 0.5f;
    const glm::vec3 mid = out * (park + depth) + glm::vec3(0, 0.02f, 0);
    const glm::vec3 ext = along * edge + glm::abs(out) * depth;
    flatGrid(b, mid, ext.x, ext.z, kGrass, 50.0f);
    // A path through the park, and a pond with a sandy rim.
    const glm::vec3 pathExt = along * edge + glm::abs(out) * 1.5f;
    flatGrid(b, mid + glm::vec3(0, 0.01f, 0), pathExt.x, pathExt.z, kPath, 50.0f);
    const glm::vec3 pond = mid + along * (edge * 0.45f * (s % 2 == 0 ? 1.0f : -1.0f)) + glm::vec3(0, 0.015f, 0);
    flat(b, pond + out * 14.0f, 13.0f, 13.0f, kSand);
    flat(b, pond + out * 14.0f + glm::vec3(0, 0.01f, 0), 11.0f, 11.0f, kWater);
    b.beginChunk(true, false);
    for (int k = 0; k < 26; ++k) {
      const uint32_t r = mixBits(plan.seed * 4099u + static_cast<uint32_t>(s * 256 + k));
      const float t = -edge + 10.0f + static_cast<float>(k) * (2.0f * edge - 20.0f) / 25.0f;
      const float d = park + 6.0f + static_cast<float>(r % 1000) / 1000.0f * (2.0f * depth - 12.0f);
      const glm::vec3 p = along * t + out * d;
      if (std::abs(d - park - depth) < 3.5f) continue;  // not on the path
      const glm::vec3 toPond = p - (pond + out * 14.0f);
      if (std::abs(toPond.x) < 14.0f && std::abs(toPond.z) < 14.0f) continue;  // nor in the pond
      tree(b, p, r >> 8);
    }
  }
  // The plain to the horizon, the lake on the sun's side, and the ring of hills.
  b.beginChunk(false, false);
  const float far = 2200.0f;
  flatGrid(b, {0, -0.05f, 0}, far, far, kPlain, 200.0f, reach);
  const glm::vec3 lake(reach + 330.0f, -0.02f, 120.0f);
  flatGrid(b, lake, 300.0f, 260.0f, kWater, 100.0f);
  for (int k = 0; k < 36; ++k) {
    const uint32_t r = mixBits(plan.seed * 613u + static_cast<uint32_t>(k));
    const float a = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(k) + static_cast<float>(r % 100) / 200.0f) / 36.0f;
    const glm::vec3 dir(std::cos(a), 0, std::sin(a));
    const float dist = reach + 260.0f + static_cast<float>(r % 240);
    const glm::vec3 p = dir * dist;
    if (std::abs(p.z - lake.z) < 280.0f && p.x > lake.x - 320.0f && p.x < lake.x + 320.0f) continue;
    // Low and broad: a wide flat cone with a steeper one rising out of it, so they read as hills.
    const float radius = 110.0f + static_cast<float>((r >> 8) % 80);
    const float height = 12.0f + static_cast<float>((r >> 16) % 18);
    const glm::vec3 colour = kHills * (0.9f + static_cast<float>((r >> 4) % 3) * 0.05f);
    b.cone(p + glm::vec3(0, -0.05f, 0), radius, height * 0.6f, 9, colour);
    b.cone(p + glm::vec3(radius * 0.15f, -0.05f, 0), radius * 0.55f, height, 9, colour * 1.04f);
  }
}

}  // namespace sky::render
