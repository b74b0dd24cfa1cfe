#include "platform/render/mesh_shapes.h"

#include <cmath>
#include <numbers>

namespace sky::render {
namespace {

constexpr int kSegments = 20;  // around the y axis
constexpr int kRings = 12;     // pole to pole of a sphere

void addVertex(MeshData& m, float x, float y, float z, float nx, float ny, float nz) {
  m.vertices.push_back({x, y, z, nx, ny, nz});
}

// Two triangles a-b-c, a-c-d; the caller passes the corners clockwise as seen from outside.
void addQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

uint32_t base(const MeshData& m) { return static_cast<uint32_t>(m.vertices.size()); }

void box(MeshData& m) {
  // Each face: normal n, and two in-face axes u, v with u x v = n in a left-handed sense, so
  // the corners -u-v, -u+v, +u+v, +u-v run clockwise seen from outside.
  struct Face { float n[3], u[3], v[3]; };
  const Face faces[] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Face& f : faces) {
    const uint32_t b = base(m);
    const float su[4] = {-1, -1, 1, 1}, sv[4] = {-1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
      float p[3];
      for (int k = 0; k < 3; ++k) p[k] = 0.5f * (f.n[k] + su[i] * f.u[k] + sv[i] * f.v[k]);
      addVertex(m, p[0], p[1], p[2], f.n[0], f.n[1], f.n[2]);
    }
    addQuad(m, b, b + 1, b + 2, b + 3);
  }
}

// A surface of revolution about y: profile points (radius, y) with their normals (nr, ny),
// listed from the bottom up.
struct ProfilePoint { float r, y, nr, ny; };

void revolve(MeshData& m, const std::vector<ProfilePoint>& profile) {
  const uint32_t b = base(m);
  const float step = 2.0f * std::numbers::pi_v<float> / kSegments;
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= kSegments; ++s) {
      const float a = step * static_cast<float>(s);
      const float c = std::cos(a), sn = std::sin(a);
      addVertex(m, p.r * c, p.y, p.r * sn, p.nr * c, p.ny, p.nr * sn);
    }
  }
  const uint32_t row = kSegments + 1;
  for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
    for (uint32_t s = 0; s < kSegments; ++s) {
      const uint32_t a = b + i * row + s;
      // Angle grows from +x towards +z: seen from outside with y up that runs left to right,
      // so bottom-left, top-left, top-right, bottom-right are a, a+row, a+row+1, a+1.
      addQuad(m, a, a + row, a + row + 1, a + 1);
    }
  }
}

void disc(MeshData& m, float y, float ny) {
  const uint32_t centre = base(m);
  addVertex(m, 0, y, 0, 0, ny, 0);
  const float step = 2.0f * std::numbers::pi_v<float> / kSegments;
  for (int s = 0; s <= kSegments; ++s) {
    const float a = step * static_cast<float>(s);
    addVertex(m, 0.5f * std::cos(a), y, 0.5f * std::sin(a), 0, ny, 0);
  }
  for (uint32_t s = 0; s < kSegments; ++s) {
    const uint32_t a = centre + 1 + s;
    if (ny > 0) m.indices.insert(m.indices.end(), {centre, a + 1, a});
    else m.indices.insert(m.indices.end(), {centre, a, a + 1});
  }
}

// Half-sphere rings from the equator towards a pole (dir +1 up, -1 down), centred at y0.
void hemisphere(std::vector<ProfilePoint>& out, float y0, int dir, bool includeEquator) {
  const int half = kRings / 2;
  for (int i = includeEquator ? 0 : 1; i <= half; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(half) * std::numbers::pi_v<float> * 0.5f;
    const float r = std::cos(t), y = std::sin(t) * static_cast<float>(dir);
    out.push_back({0.5f * r, y0 + 0.5f * y, r, y});
  }
}

std::vector<ProfilePoint> sphereProfile(float halfGap) {
  std::vector<ProfilePoint> lower, upper;
  hemisphere(lower, -halfGap, -1, true);
  std::vector<ProfilePoint> profile(lower.rbegin(), lower.rend());  // south pole first
  hemisphere(upper, halfGap, 1, halfGap > 0.0f);
  profile.insert(profile.end(), upper.begin(), upper.end());
  return profile;
}

// A unit box whose edges are quarter rounds of radius r: each face is a grid whose lines fall
// at the ends of the rounds, and every grid point moves onto the rounded surface (the nearest
// point of the inner box, pushed out by r along the way to it). Neighbouring faces make the
// same points along a shared edge, so the shell is closed and smooth.
void roundBox(MeshData& m, float r) {
  constexpr int kSteps = 3;  // grid lines across each round
  std::vector<float> lines;
  for (int i = 0; i <= kSteps; ++i) lines.push_back(-0.5f + r * static_cast<float>(i) / kSteps);
  for (int i = 0; i <= kSteps; ++i) lines.push_back(0.5f - r + r * static_cast<float>(i) / kSteps);
  const auto n = static_cast<uint32_t>(lines.size());
  struct Face { float n[3], u[3], v[3]; };
  const Face faces[] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  const float inner = 0.5f - r;
  for (const Face& f : faces) {
    const uint32_t b = base(m);
    for (uint32_t i = 0; i < n; ++i) {
      for (uint32_t j = 0; j < n; ++j) {
        float p[3], q[3], d[3];
        for (int k = 0; k < 3; ++k) {
          p[k] = 0.5f * f.n[k] + lines[i] * f.u[k] + lines[j] * f.v[k];
          q[k] = std::fmin(std::fmax(p[k], -inner), inner);
          d[k] = p[k] - q[k];
        }
        const float len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);  // >= r: p is on the face
        for (float& c : d) c /= len;
        addVertex(m, q[0] + d[0] * r, q[1] + d[1] * r, q[2] + d[2] * r, d[0], d[1], d[2]);
      }
    }
    // Corner (i, j) runs along u then v; -u-v, -u+v, +u+v, +u-v is clockwise from outside.
    for (uint32_t i = 0; i + 1 < n; ++i) {
      for (uint32_t j = 0; j + 1 < n; ++j) {
        const uint32_t a = b + i * n + j;
        addQuad(m, a, a + 1, a + n + 1, a + n);
      }
    }
  }
}

}  // namespace

MeshData buildPlane(int cellsX, int cellsZ) {
  MeshData m;
  const int nx = cellsX < 1 ? 1 : cellsX, nz = cellsZ < 1 ? 1 : cellsZ;
  for (int z = 0; z <= nz; ++z) {
    for (int x = 0; x <= nx; ++x) {
      addVertex(m, -5.0f + 10.0f * static_cast<float>(x) / static_cast<float>(nx), 0,
                -5.0f + 10.0f * static_cast<float>(z) / static_cast<float>(nz), 0, 1, 0);
    }
  }
  const auto row = static_cast<uint32_t>(nx + 1);
  for (uint32_t z = 0; z < static_cast<uint32_t>(nz); ++z) {
    for (uint32_t x = 0; x < static_cast<uint32_t>(nx); ++x) {
      const uint32_t a = z * row + x;  // corner at -x, -z
      addQuad(m, a, a + row, a + row + 1, a + 1);
    }
  }
  return m;
}

MeshData buildShape(Shape shape) {
  MeshData m;
  switch (shape) {
    case Shape::Box: box(m); break;
    case Shape::Sphere: revolve(m, sphereProfile(0.0f)); break;
    case Shape::Capsule: revolve(m, sphereProfile(0.5f)); break;
    case Shape::Cylinder:
      revolve(m, {{0.5f, -1.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f}});
      disc(m, 1.0f, 1.0f);
      disc(m, -1.0f, -1.0f);
      break;
    case Shape::Plane: return buildPlane(10, 10);
    case Shape::Quad:
      addVertex(m, -0.5f, -0.5f, 0, 0, 0, -1);
      addVertex(m, -0.5f, 0.5f, 0, 0, 0, -1);
      addVertex(m, 0.5f, 0.5f, 0, 0, 0, -1);
      addVertex(m, 0.5f, -0.5f, 0, 0, 0, -1);
      addQuad(m, 0, 1, 2, 3);
      break;
    case Shape::RoundBox: roundBox(m, kRoundBoxRadius); break;
    case Shape::Count: break;
  }
  return m;
}

}  // namespace sky::render
