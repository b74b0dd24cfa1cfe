#pragma once
// The unit meshes every look is drawn from, built on the CPU once. Sizes follow the usual
// primitive conventions so that a look's scale reads as metres:
//   box     1 x 1 x 1, centred            sphere   diameter 1, centred
//   cylinder diameter 1, height 2 (y)     capsule  diameter 1, height 2 (y), round ends
//   plane   10 x 10 in x-z, facing +y     quad     1 x 1 in x-y, facing -z (towards a camera
//                                                  that looks along +z)
//   roundbox 1 x 1 x 1, centred, every edge and corner rounded by a tenth of the side
//            (smooth normals: the bus bodies)
#include <cstdint>
#include <vector>

namespace sky::render {

enum class Shape : uint8_t { Box, Cylinder, Sphere, Capsule, Plane, Quad, RoundBox, Count };

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles, clockwise seen from outside (left-handed front)
};

MeshData buildShape(Shape shape);
// The rounding of the roundbox, as a share of each side.
inline constexpr float kRoundBoxRadius = 0.1f;
// The 10 x 10 plane as a grid of cellsX by cellsZ cells (the plane shape is 10 by 10): light
// and fog are worked out per vertex, so a long plane needs cells along its length, but every
// cell more is triangles a software renderer sets up and bins.
MeshData buildPlane(int cellsX, int cellsZ);

}  // namespace sky::render
