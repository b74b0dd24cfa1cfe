#pragma once
// One merged mesh for everything in the city that never moves and takes no part in the game:
// per-vertex colours (and a glow for lit windows and lamps), cut into chunks the renderer
// culls one by one. A chunk either throws the sun's shadow or only receives it, and a detail
// chunk is drawn at high quality only.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace sky::render {

struct CityVertex {
  float px, py, pz;
  float nx, ny, nz;
  float r, g, b, glow;  // glow: how much of its own colour it gives off
};

struct CityChunk {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
  bool casts = false;
  bool detail = false;
  // Drawn only while the camera is within this many metres of the chunk's sphere (0: at any
  // distance): small things far off are a few pixels that cost as much to set up as near ones.
  float reach = 0.0f;
};

struct CityMesh {
  std::vector<CityVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<CityChunk> chunks;
};

// An sRGB colour written as 0xRRGGBB, as docs/ART.md lists them.
constexpr glm::vec3 rgb(uint32_t hex) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f};
}

// Appends flat-shaded pieces to a CityMesh, chunk by chunk. Corners may come in either turn:
// each face is wound to face along its given outward normal.
class CityMeshBuilder {
 public:
  explicit CityMeshBuilder(CityMesh& out) : out_(out) {}
  ~CityMeshBuilder() { endChunk(); }
  CityMeshBuilder(const CityMeshBuilder&) = delete;
  CityMeshBuilder& operator=(const CityMeshBuilder&) = delete;

  // Starts a chunk (closing the open one); empty chunks are dropped.
  void beginChunk(bool casts, bool detail, float reach = 0.0f);
  void endChunk();

  void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, glm::vec3 colour,
            float glow = 0.0f);
  void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal, glm::vec3 colour, float glow = 0.0f);
  // A box from its centre and edge lengths, turned by yaw (radians) about y; bottom: with its
  // underside (which no one sees from above the ground).
  void box(glm::vec3 centre, glm::vec3 size, glm::vec3 colour, float yaw = 0.0f, float glow = 0.0f,
           bool bottom = false);
  // A gable roof over the rectangle of `size` (x by z) at base height, its ridge along x or z.
  void gableRoof(glm::vec3 baseCentre, glm::vec2 size, float rise, bool ridgeAlongX, glm::vec3 roof,
                 glm::vec3 gable);
  // An upright prism of `sides` sides (a low-poly cylinder), from its bottom centre.
  void prism(glm::vec3 bottom, float radius, float height, int sides, glm::vec3 colour, bool top = true);
  // A cone of `sides` sides from its bottom centre (trees, hills).
  void cone(glm::vec3 bottom, float radius, float height, int sides, glm::vec3 colour);

 private:
  void vertex(glm::vec3 p, glm::vec3 n, glm::vec3 c, float glow);

  CityMesh& out_;
  bool open_ = false;
  size_t firstVertex_ = 0;
  CityChunk chunk_;
};

}  // namespace sky::render
