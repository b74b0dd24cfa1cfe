#include "platform/render/city_build.h"

#include <cmath>

namespace sky::render {

// Chunks go block by block, each block's flat ground, its solids and its detail in a row, so a
// block in view is one draw at high quality.
CityMesh buildCity(const CityPlan& plan, const std::vector<FacadeInfo>& facades) {
  CityMesh mesh;
  CityMeshBuilder b(mesh);
  const int half = plan.lines / 2;
  const auto blockOf = [&](float v) { return static_cast<int>(std::floor(v / plan.pitch)); };
  const auto inGrid = [&](int k) { return k >= -half && k < half; };
  std::vector<const FacadeInfo*> loose;
  for (const FacadeInfo& f : facades) {
    if (!inGrid(blockOf(f.centre.x)) || !inGrid(blockOf(f.centre.z))) loose.push_back(&f);
  }
  for (int bx = -half; bx < half; ++bx) {
    for (int bz = -half; bz < half; ++bz) {
      const glm::vec3 centre((static_cast<float>(bx) + 0.5f) * plan.pitch, 0.0f,
                             (static_cast<float>(bz) + 0.5f) * plan.pitch);
      std::vector<const FacadeInfo*> here;
      for (const FacadeInfo& f : facades) {
        if (blockOf(f.centre.x) == bx && blockOf(f.centre.z) == bz) here.push_back(&f);
      }
      b.beginChunk(false, false);
      addBlockGround(b, plan, bx, bz);
      b.beginChunk(false, false, kWindowReach);
      for (const FacadeInfo* f : here) addFacadeWalls(b, *f, centre, true);
      b.beginChunk(true, false);
      for (const FacadeInfo* f : here) addFacadeCrown(b, *f, centre, false);
      b.beginChunk(true, false, kPropReach);
      addBlockStreetLife(b, plan, bx, bz);
      // Roof clutter and parked cars are too small for the sun's map to show: they only receive.
      b.beginChunk(false, true, kDetailReach);
      for (const FacadeInfo* f : here) addFacadeCrown(b, *f, centre, true);
      addParkedCars(b, plan, bx, bz);
      for (const FacadeInfo* f : here) addFacadeWalls(b, *f, centre, false);
    }
  }
  for (const FacadeInfo* f : loose) {
    b.beginChunk(false, false);
    addFacadeWalls(b, *f, f->centre, true);
    addFacadeWalls(b, *f, f->centre, false);
    b.beginChunk(true, false);
    addFacadeCrown(b, *f, f->centre, false);
    addFacadeCrown(b, *f, f->centre, true);
  }
  for (int i = -half; i <= half; ++i) {
    for (int j = -half; j <= half; ++j) {
      b.beginChunk(false, false, kPropReach);
      addCrossingMarkings(b, plan, i, j);
    }
  }
  addParksAndHorizon(b, plan);
  b.endChunk();
  return mesh;
}

}  // namespace sky::render
