#pragma once
// Builds the city's dressing (city_mesh.h) from the street grid and the buildings' facades.
// A pure function of its input: the same scene dresses the same way on every run.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/random.h"
#include "platform/render/city_mesh.h"

namespace sky::render {

struct CityPlan {
  int lines = 7;         // street lines per axis, centred on the origin
  float pitch = 60.0f;   // line to line
  float street = 22.0f;  // kerb to kerb
  uint32_t seed = 1;
};

struct FacadeInfo {
  std::string kind;  // "tower", "block", "shop", "house", "school"; anything else reads as "block"
  float crown = 0.0f;
  uint32_t seed = 0;
  glm::vec3 centre{0.0f};  // of the body box
  glm::vec3 size{1.0f};    // of the body box
  glm::vec3 colour{1.0f};
};

// Sizes the dressing keeps to (metres).
constexpr float kPavement = 3.0f;   // kerb to building line
constexpr float kKerb = 0.15f;      // kerb height
constexpr float kFloor = 3.0f;      // storey height
// How near the camera must come for windows, street props and detail to be drawn; beyond,
// the fog has begun to take them and they are a few pixels each.
constexpr float kWindowReach = 130.0f;
constexpr float kPropReach = 130.0f;
constexpr float kDetailReach = 90.0f;

CityMesh buildCity(const CityPlan& plan, const std::vector<FacadeInfo>& facades);

// The parts, each in its own file; they add chunks to the builder.
void addBlockGround(CityMeshBuilder& b, const CityPlan& plan, int bx, int bz);
void addBlockStreetLife(CityMeshBuilder& b, const CityPlan& plan, int bx, int bz);
void addParkedCars(CityMeshBuilder& b, const CityPlan& plan, int bx, int bz);
void addCrossingMarkings(CityMeshBuilder& b, const CityPlan& plan, int i, int j);
void addFacadeWalls(CityMeshBuilder& b, const FacadeInfo& f, const glm::vec3& blockCentre, bool streetSides);
void addFacadeCrown(CityMeshBuilder& b, const FacadeInfo& f, const glm::vec3& blockCentre, bool clutter);
void addParksAndHorizon(CityMeshBuilder& b, const CityPlan& plan);

}  // namespace sky::render
