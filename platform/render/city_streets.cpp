// The streets' furniture: raised pavements with kerbs round every block, lamps and trees on
// them, cars parked in the lanes inside the blocks, and the zebra crossings and lane dashes.
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/render/city_build.h"

namespace sky::render {
namespace {

const glm::vec3 kPavementColour = rgb(0xc9c4ba), kKerbColour = rgb(0xe6e1d6), kWhite = rgb(0xf5f5f0);
const glm::vec3 kTrunk = rgb(0x8a5a3b), kLeaves[2] = {rgb(0x4f9a45), rgb(0x7cbf5a)};
const glm::vec3 kLampPost = rgb(0x5f6b78), kLampLight = rgb(0xffd77a);
const glm::vec3 kCarColours[6] = {rgb(0xe84a3c), rgb(0x2f7de1), rgb(0xf2e6cf), rgb(0x3fb15e), rgb(0xb7c7d6),
                                  rgb(0xff8a1f)};

glm::vec3 blockCentre(const CityPlan& p, int bx, int bz) {
  return {(static_cast<float>(bx) + 0.5f) * p.pitch, 0.0f, (static_cast<float>(bz) + 0.5f) * p.pitch};
}

float slabHalf(const CityPlan& p) { return (p.pitch - p.street) * 0.5f + kPavement; }

}  // namespace

void addBlockGround(CityMeshBuilder& b, const CityPlan& plan, int bx, int bz) {
  const glm::vec3 c = blockCentre(plan, bx, bz);
  const float h = slabHalf(plan);
  b.box(c + glm::vec3(0, kKerb * 0.5f, 0), {2 * h, kKerb, 2 * h}, kPavementColour);
  // The kerb stones: a lighter band along the top edge.
  const float y = kKerb + 0.005f, w = 0.3f;
  const glm::vec3 up(0, 1, 0);
  for (int s = 0; s < 4; ++s) {
    const glm::vec3 along = s < 2 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 out = s < 2 ? glm::vec3(0, 0, s == 0 ? 1.0f : -1.0f) : glm::vec3(s == 2 ? 1.0f : -1.0f, 0, 0);
    const glm::vec3 o = c + out * (h - w * 0.5f) + glm::vec3(0, y, 0);
    b.quad(o - along * h - out * (w * 0.5f), o + along * h - out * (w * 0.5f), o + along * h + out * (w * 0.5f),
           o - along * h + out * (w * 0.5f), up, kKerbColour);
  }
}

void addBlockStreetLife(CityMeshBuilder& b, const CityPlan& plan, int bx, int bz) {
  const glm::vec3 c = blockCentre(plan, bx, bz);
  const float h = slabHalf(plan) - kPavement * 0.35f;  // a metre from the kerb
  for (int s = 0; s < 4; ++s) {
    const glm::vec3 along = s < 2 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 out = s < 2 ? glm::vec3(0, 0, s == 0 ? 1.0f : -1.0f) : glm::vec3(s == 2 ? 1.0f : -1.0f, 0, 0);
    for (int k = 0; k < 4; ++k) {
      const float t = -15.0f + 10.0f * static_cast<float>(k);
      const glm::vec3 p = c + out * h + along * t + glm::vec3(0, kKerb, 0);
      const uint32_t r = mixBits(plan.seed * 977u + static_cast<uint32_t>((bx + 8) * 64 + (bz + 8) * 8 + s * 4 + k));
      if (k % 2 == 0) {
        // A lamp: a post and a warm head reaching over the kerb.
        b.box(p + glm::vec3(0, 2.6f, 0), {0.16f, 5.2f, 0.16f}, kLampPost);
        b.box(p + out * 0.5f + glm::vec3(0, 5.2f, 0), glm::vec3(0.4f, 0.18f, 0.4f) + glm::abs(out) * 0.8f, kLampLight,
              0.0f, 0.6f, true);
      } else if (r % 4 != 0) {
        // A street tree: a trunk and two stacked cones of leaves.
        const glm::vec3 leaves = kLeaves[r % 2];
        const float size = 0.85f + static_cast<float>((r >> 4) % 5) * 0.08f;
        b.prism(p, 0.18f, 2.0f * size, 5, kTrunk, false);
        b.cone(p + glm::vec3(0, 1.6f * size, 0), 1.9f * size, 2.6f * size, 6, leaves);
        b.cone(p + glm::vec3(0, 2.9f * size, 0), 1.4f * size, 2.2f * size, 6, leaves * 1.08f);
      }
    }
  }
}

void addParkedCars(CityMeshBuilder& b, const CityPlan& plan, int bx, int bz) {
  // The lanes inside a block cross at its centre; cars stand along them, nose to the kerb side.
  const glm::vec3 c = blockCentre(plan, bx, bz);
  for (int k = 0; k < 4; ++k) {
    const uint32_t r = mixBits(plan.seed * 131u + static_cast<uint32_t>((bx + 8) * 16 + (bz + 8) * 4 + k));
    if (r % 3 == 0) continue;
    const bool alongX = k < 2;
    const float t = (k % 2 == 0 ? -1.0f : 1.0f) * (7.0f + static_cast<float>(r % 7));
    const glm::vec3 p = c + (alongX ? glm::vec3(t, 0, 0) : glm::vec3(0, 0, t)) + glm::vec3(0, kKerb, 0);
    const glm::vec3 paint = kCarColours[(r >> 3) % 6];
    const glm::vec3 size = alongX ? glm::vec3(4.0f, 0.75f, 1.7f) : glm::vec3(1.7f, 0.75f, 4.0f);
    b.box(p + glm::vec3(0, 0.6f, 0), size, paint);
    const glm::vec3 cabin = alongX ? glm::vec3(2.2f, 0.6f, 1.5f) : glm::vec3(1.5f, 0.6f, 2.2f);
    b.box(p + glm::vec3(0, 1.25f, 0), cabin, rgb(0x6d8fb0));
    b.box(p + glm::vec3(0, 1.58f, 0), cabin * glm::vec3(0.96f, 0.1f, 0.96f), paint);
  }
}

void addCrossingMarkings(CityMeshBuilder& b, const CityPlan& plan, int i, int j) {
  const glm::vec3 c(static_cast<float>(i) * plan.pitch, 0.0f, static_cast<float>(j) * plan.pitch);
  const float carriage = plan.street * 0.5f - kPavement;  // half the carriageway
  const glm::vec3 up(0, 1, 0);
  const float y = 0.03f;
  const auto stripe = [&](glm::vec3 centre, glm::vec3 u, glm::vec3 v) {
    b.quad(centre - u - v, centre - u + v, centre + u + v, centre + u - v, up, kWhite);
  };
  for (int s = 0; s < 4; ++s) {
    const glm::vec3 along = s < 2 ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);  // the arm's way
    const glm::vec3 across = s < 2 ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const float sign = s % 2 == 0 ? 1.0f : -1.0f;
    // A zebra across the arm, where the pavements meet it.
    const glm::vec3 z = c + along * (sign * (carriage + kPavement * 0.5f)) + glm::vec3(0, y, 0);
    for (float t = -carriage + 0.9f; t < carriage - 0.4f; t += 1.6f) {
      stripe(z + across * t, across * 0.35f, along * 1.2f);
    }
    // Dashes down the middle of the arm, to half way to the next crossing.
    for (float t = plan.street * 0.5f + 4.0f; t < plan.pitch * 0.5f; t += 6.0f) {
      stripe(c + along * (sign * t) + glm::vec3(0, y, 0), along * 1.5f, across * 0.12f);
    }
  }
}

}  // namespace sky::render
