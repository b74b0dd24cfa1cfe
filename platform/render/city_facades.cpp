// A building's dressing over its body box: windows floor by floor (some lit), doors, a shop's
// window and striped awning on the street, and the crown above the body: a tower's set-back
// top and mast, a block's parapet with tanks and AC units, a house's pitched roof, the
// school's clock and flag.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/render/city_build.h"

namespace sky::render {
namespace {

const glm::vec3 kGlass = rgb(0x6d8fb0), kLit = rgb(0xffd77a), kFrame = rgb(0xf5f5f0);
const glm::vec3 kDoor = rgb(0x8a5a3b), kTerracotta = rgb(0xc9573c), kSlate = rgb(0x5f6b78);
const glm::vec3 kMetal = rgb(0xb7c7d6);
const glm::vec3 kAwnings[4] = {rgb(0xe88e6d), rgb(0x3fb15e), rgb(0x2f7de1), rgb(0xe84a3c)};

struct Side {
  glm::vec3 normal;
  glm::vec3 along;  // the facade's width runs this way
  float halfWidth;
  float halfDepth;  // from the body's centre to this face
};

Side sideOf(const FacadeInfo& f, int s) {
  switch (s) {
    case 0: return {{0, 0, 1}, {1, 0, 0}, f.size.x * 0.5f, f.size.z * 0.5f};
    case 1: return {{0, 0, -1}, {1, 0, 0}, f.size.x * 0.5f, f.size.z * 0.5f};
    case 2: return {{1, 0, 0}, {0, 0, 1}, f.size.z * 0.5f, f.size.x * 0.5f};
    default: return {{-1, 0, 0}, {0, 0, 1}, f.size.z * 0.5f, f.size.x * 0.5f};
  }
}

bool facesStreet(const FacadeInfo& f, const Side& s, const glm::vec3& blockCentre) {
  const glm::vec3 d = f.centre - blockCentre;
  return s.normal.x * d.x + s.normal.z * d.z >= -0.01f;
}

// A flat rectangle on the face, `out` metres in front of it.
void patch(CityMeshBuilder& b, const Side& s, glm::vec3 faceCentre, float u, float y, float w, float h,
           float out, glm::vec3 colour, float glow = 0.0f) {
  const glm::vec3 c = faceCentre + s.along * u + s.normal * out;
  const glm::vec3 hu = s.along * (w * 0.5f);
  b.quad(glm::vec3(c.x, y, c.z) - hu, glm::vec3(c.x, y + h, c.z) - hu, glm::vec3(c.x, y + h, c.z) + hu,
         glm::vec3(c.x, y, c.z) + hu, s.normal, colour, glow);
}

struct WindowStyle {
  float width, height, pitch, sill;
  bool frames;
  bool ribbon;
};

WindowStyle styleOf(const std::string& kind) {
  if (kind == "tower") return {2.4f, 2.0f, 3.0f, 0.6f, false, true};
  if (kind == "house") return {1.2f, 1.4f, 3.4f, 0.9f, true, false};
  if (kind == "school") return {2.0f, 1.8f, 3.0f, 0.8f, true, false};
  if (kind == "shop") return {1.2f, 1.5f, 3.0f, 0.9f, false, false};
  return {1.4f, 1.5f, 3.0f, 0.9f, false, true};
}

}  // namespace

void addFacadeWalls(CityMeshBuilder& b, const FacadeInfo& f, const glm::vec3& blockCentre, bool streetSides) {
  const WindowStyle w = styleOf(f.kind);
  const float bottom = f.centre.y - f.size.y * 0.5f, top = f.centre.y + f.size.y * 0.5f;
  const bool shop = f.kind == "shop";
  for (int si = 0; si < 4; ++si) {
    const Side s = sideOf(f, si);
    const bool street = facesStreet(f, s, blockCentre);
    if (street != streetSides) continue;
    const glm::vec3 face = f.centre + s.normal * s.halfDepth;
    const int columns = std::max(1, static_cast<int>((2.0f * s.halfWidth - 1.0f) / w.pitch));
    const int floors = std::max(1, static_cast<int>((top - bottom - 0.8f) / kFloor));
    const int doorColumn = columns / 2;
    for (int fl = 0; fl < floors; ++fl) {
      const float y = bottom + static_cast<float>(fl) * kFloor + w.sill;
      if (y + w.height > top - 0.3f) break;
      if (fl == 0 && street && shop) {
        // The shop's window and its door, the width of the front.
        patch(b, s, face, -0.9f, bottom + kKerb + 0.3f, 2.0f * s.halfWidth - 4.2f, 2.3f, 0.03f, kGlass, 0.15f);
        patch(b, s, face, s.halfWidth - 1.6f, bottom + kKerb, 1.2f, 2.2f, 0.03f, kDoor);
        continue;
      }
      // Towers and blocks have ribbon windows: one band of glass a floor, with the lit ones
      // standing out of it (a quarter of the triangles of single windows).
      const bool ribbon = w.ribbon && !(fl == 0 && street);
      if (ribbon) {
        patch(b, s, face, 0.0f, y, static_cast<float>(columns - 1) * w.pitch + w.width, w.height, 0.03f, kGlass);
      }
      for (int col = 0; col < columns; ++col) {
        const float u = (static_cast<float>(col) - static_cast<float>(columns - 1) * 0.5f) * w.pitch;
        if (fl == 0 && street && col == doorColumn && f.kind != "tower") {
          if (w.frames) patch(b, s, face, u, bottom + kKerb, 1.5f, 2.45f, 0.02f, kFrame);
          patch(b, s, face, u, bottom + kKerb, 1.2f, 2.2f, 0.03f, kDoor);
          continue;
        }
        const uint32_t r = mixBits(f.seed * 7919u + static_cast<uint32_t>(si * 4096 + fl * 64 + col));
        const bool lit = r % 100 < 14;
        if (ribbon) {
          if (lit) patch(b, s, face, u, y, w.width, w.height, 0.05f, kLit, 0.7f);
          continue;
        }
        if (w.frames) patch(b, s, face, u, y - 0.12f, w.width + 0.24f, w.height + 0.24f, 0.02f, kFrame);
        patch(b, s, face, u, y, w.width, w.height, 0.03f, lit ? kLit : kGlass, lit ? 0.7f : 0.0f);
      }
    }
  }
}

void addFacadeCrown(CityMeshBuilder& b, const FacadeInfo& f, const glm::vec3& blockCentre, bool clutter) {
  const float top = f.centre.y + f.size.y * 0.5f;
  const float crown = std::max(f.crown, 0.0f);
  const glm::vec3 c(f.centre.x, top, f.centre.z);
  const uint32_t r = mixBits(f.seed * 2654435761u + 17u);
  const glm::vec3 trim = f.colour * 0.88f;
  const auto parapet = [&](float height) {
    if (height <= 0.05f) return;
    const float t = 0.4f, hx = f.size.x * 0.5f, hz = f.size.z * 0.5f;
    b.box(c + glm::vec3(0, height * 0.5f, hz - t * 0.5f), {f.size.x, height, t}, trim);
    b.box(c + glm::vec3(0, height * 0.5f, -hz + t * 0.5f), {f.size.x, height, t}, trim);
    b.box(c + glm::vec3(hx - t * 0.5f, height * 0.5f, 0), {t, height, f.size.z - 2 * t}, trim);
    b.box(c + glm::vec3(-hx + t * 0.5f, height * 0.5f, 0), {t, height, f.size.z - 2 * t}, trim);
  };
  // Where roof clutter stands: off the centre, in a quarter picked by the hash.
  const glm::vec3 quarter(((r & 1) != 0 ? 1.0f : -1.0f) * f.size.x * 0.22f, 0.0f,
                          ((r & 2) != 0 ? 1.0f : -1.0f) * f.size.z * 0.22f);
  if (f.kind == "house") {
    if (!clutter) {
      b.gableRoof(c, {f.size.x + 0.6f, f.size.z + 0.6f}, crown, (r & 4) != 0, kTerracotta, f.colour);
    } else if (crown > 1.0f) {
      b.box(c + quarter + glm::vec3(0, crown * 0.6f, 0), {0.8f, crown * 0.8f, 0.8f}, rgb(0xc0664f));
    }
    return;
  }
  if (f.kind == "tower") {
    const float step = crown * 0.6f;
    if (!clutter) {
      b.box(c + glm::vec3(0, step * 0.5f, 0), {f.size.x - 3.0f, step, f.size.z - 3.0f}, trim);
      // A glass band round the set-back top.
      for (int si = 0; si < 4; ++si) {
        const Side s = sideOf(f, si);
        const glm::vec3 face = c + s.normal * (s.halfDepth - 1.5f);
        patch(b, s, face, 0.0f, top + step * 0.3f, 2.0f * s.halfWidth - 4.5f, step * 0.45f, 0.03f, kGlass, 0.1f);
      }
    } else if (crown > step + 0.5f) {
      b.box(c + glm::vec3(0, step + (crown - step) * 0.5f, 0), {0.18f, crown - step, 0.18f}, kSlate);
      b.box(c + glm::vec3(0, crown - 0.15f, 0), {0.35f, 0.3f, 0.35f}, rgb(0xe84a3c), 0.0f, 0.8f);
    }
    return;
  }
  // Blocks, shops and the school: a parapet, and (when the crown leaves room) clutter.
  if (!clutter) {
    parapet(std::min(crown, 1.0f));
    if (f.kind == "shop") {
      // A striped awning over the shop front on every street side.
      for (int si = 0; si < 4; ++si) {
        const Side s = sideOf(f, si);
        if (!facesStreet(f, s, blockCentre)) continue;
        const float y0 = f.centre.y - f.size.y * 0.5f + 3.1f, depth = 1.6f, drop = 0.6f;
        const glm::vec3 colour = kAwnings[(r >> 3) % 4];
        const glm::vec3 face = f.centre + s.normal * s.halfDepth;
        const int stripes = 8;
        const float width = 2.0f * s.halfWidth - 2.0f, sw = width / static_cast<float>(stripes);
        for (int k = 0; k < stripes; ++k) {
          const float u = -width * 0.5f + sw * (static_cast<float>(k) + 0.5f);
          const glm::vec3 base = glm::vec3(face.x, y0, face.z) + s.along * u;
          const glm::vec3 hu = s.along * (sw * 0.5f);
          const glm::vec3 lip = s.normal * depth + glm::vec3(0, -drop, 0);
          const glm::vec3 n = glm::normalize(s.normal * drop + glm::vec3(0, depth, 0));
          const glm::vec3 stripe = k % 2 == 0 ? colour : kFrame;
          b.quad(base - hu, base + hu, base + hu + lip, base - hu + lip, n, stripe);
          // Its underside too: seen from the pavement, and what the sun's map sees of it.
          b.quad(base - hu, base + hu, base + hu + lip, base - hu + lip, -n, stripe * 0.8f);
          b.quad(base - hu + lip, base + hu + lip, base + hu + lip + glm::vec3(0, -0.35f, 0),
                 base - hu + lip + glm::vec3(0, -0.35f, 0), s.normal, stripe);
        }
      }
    }
    if (f.kind == "school") {
      // A clock over the door of each street side, and a yellow name board.
      for (int si = 0; si < 4; ++si) {
        const Side s = sideOf(f, si);
        if (!facesStreet(f, s, blockCentre)) continue;
        const glm::vec3 face = f.centre + s.normal * s.halfDepth;
        const float y = top - 2.2f;
        patch(b, s, face, 0.0f, y - 0.1f, 1.8f, 1.8f, 0.04f, kFrame);
        patch(b, s, face, 0.0f, y + 0.75f, 0.12f, 0.65f, 0.06f, rgb(0x2b2f3a));
        patch(b, s, face, 0.25f, y + 0.75f, 0.5f, 0.12f, 0.06f, rgb(0x2b2f3a));
        patch(b, s, face, 0.0f, f.centre.y - f.size.y * 0.5f + 2.9f, 5.0f, 0.7f, 0.05f, rgb(0xffcc33));
      }
    }
    return;
  }
  if (f.kind == "school") {
    // A flag on a pole at a corner of the roof.
    const glm::vec3 p = c + glm::vec3(f.size.x * 0.4f, 0, f.size.z * 0.4f);
    const float h = crown;
    b.box(p + glm::vec3(0, h * 0.5f, 0), {0.1f, h, 0.1f}, kMetal);
    if (h > 1.0f) b.box(p + glm::vec3(0.7f, h - 0.5f, 0), {1.4f, 0.8f, 0.05f}, rgb(0x2f7de1));
    return;
  }
  if (crown >= 2.0f) {
    // A water tank on legs and two AC units.
    const glm::vec3 t = c + quarter;
    for (int k = 0; k < 4; ++k) {
      const glm::vec3 leg((k & 1) != 0 ? 0.7f : -0.7f, 0.4f, (k & 2) != 0 ? 0.7f : -0.7f);
      b.box(t + leg, {0.12f, 0.8f, 0.12f}, kSlate);
    }
    b.prism(t + glm::vec3(0, 0.8f, 0), 1.1f, crown - 1.2f, 8, rgb(0x8a5a3b));
    b.cone(t + glm::vec3(0, crown - 0.4f, 0), 1.2f, 0.4f, 8, kSlate);
    const glm::vec3 ac = c - quarter;
    b.box(ac + glm::vec3(0, 0.45f, 0), {1.4f, 0.9f, 1.0f}, kMetal);
    b.box(ac + glm::vec3(1.8f, 0.35f, 0.4f), {1.0f, 0.7f, 0.9f}, kMetal);
    b.box(ac + glm::vec3(0, 0.91f, 0), {0.8f, 0.02f, 0.8f}, kSlate);
  } else if (f.kind == "shop" && crown >= 0.9f) {
    b.box(c - quarter + glm::vec3(0, 0.4f, 0), {1.2f, 0.8f, 0.9f}, kMetal);
  }
}

}  // namespace sky::render
