#pragma once
// The traffic cars of one engine, filed by where they stand in a grid of square cells, so a
// car's spacing rule looks at the cars near it instead of at every car in the city.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sky {

class ScriptApi;
class TrafficHold;

// A car as the spacing rule sees it: its place and heading on the ground.
struct CarSpot {
  float x = 0.0f, z = 0.0f;
  float hx = 0.0f, hz = 0.0f;  // unit heading, when `heading`
  bool heading = false;
  bool placed = false;  // a finite position: a car anywhere else never meets another
};

class TrafficBoard {
 public:
  // The side of a cell: a little over the reach of a car with the default gap and width, so
  // such a car looks at the nine cells around its own.
  static constexpr float kCell = 17.0f;

  // The board of the engine behind `game`, made on first use; it goes when its last car leaves.
  static TrafficBoard& of(const ScriptApi& game);
  static void leave(TrafficBoard* board, TrafficHold* car);

  void join(TrafficHold* car);
  // Files the car again where its spot now is.
  void refile(TrafficHold* car);

  // Calls `visit` with every car filed within `radius` of (x, z), and possibly some further
  // (every car when the radius spans too many cells), cell by cell, until it returns true.
  // Straight from the cells, not copied out: the cars must not be filed anew meanwhile.
  template <class Visit>
  void visitNear(float x, float z, float radius, Visit&& visit) const {
    if (!(radius >= 0.0f)) return;
    const float rings = std::ceil(radius / kCell);
    if (!(rings <= static_cast<float>(kMaxRings))) {
      for (TrafficHold* car : cars_) {
        if (visit(car)) return;
      }
      return;
    }
    const auto r = static_cast<int64_t>(rings);
    const int64_t cx = cellOf(x), cz = cellOf(z);
    for (int64_t i = cx - r; i <= cx + r; ++i) {
      for (int64_t j = cz - r; j <= cz + r; ++j) {
        const uint32_t c = cell(keyOf(i, j));
        if (c == 0) continue;
        if (visitCell(cells_[c - 1].cars, visit)) return;
      }
    }
  }

  // The same for a car filed at (x, z): the common reach of one ring of cells goes through the
  // ring its cell keeps, without a look-up per cell.
  template <class Visit>
  void visitNear(const TrafficHold& car, float x, float z, float radius, Visit&& visit) const {
    const uint32_t home = filedCell(car);
    if (home == 0 || !(std::ceil(radius / kCell) == 1.0f)) {
      visitNear(x, z, radius, visit);
      return;
    }
    for (uint32_t c : cells_[home - 1].ring) {
      if (visitCell(cells_[c - 1].cars, visit)) return;
    }
  }

  // A new round begins when a car steps a second time in the current one: once per step.
  uint64_t round = 1;
  const std::vector<TrafficHold*>& cars() const { return cars_; }
  std::vector<TrafficHold*> scratch;  // the neighbours a car saw moved, kept for its capacity

 private:
  // Past this many rings of cells a plain walk over every car is as quick.
  static constexpr int64_t kMaxRings = 8;
  static uint64_t keyOf(int64_t cx, int64_t cz);
  static int64_t cellOf(float v);
  void unfile(TrafficHold* car);
  // The cell a car is filed in (index plus one; 0: none).
  static uint32_t filedCell(const TrafficHold& car);
  template <class Visit>
  static bool visitCell(const std::vector<TrafficHold*>& cars, Visit& visit) {
    for (TrafficHold* car : cars) {
      if (visit(car)) return true;
    }
    return false;
  }
  // The cell with this key (index plus one); 0 when none was ever made.
  uint32_t cell(uint64_t key) const;
  uint32_t cellToFill(uint64_t key);
  // Makes the cells around cell (cx, cz) once, the first time a car is filed there.
  void makeRing(uint32_t cell, int64_t cx, int64_t cz);

  const ScriptApi* game_ = nullptr;
  std::vector<TrafficHold*> cars_;  // in joining order
  // Cells by key in an open-addressed table, looked up when a car changes cells (and by a
  // reach wider than one ring); a cell once made stays (a city has a few hundred), so nothing
  // is ever taken out.
  struct Slot {
    uint64_t key = 0;
    uint32_t cell = 0;  // index into cells_ plus one; 0: a free slot
  };
  std::vector<Slot> slots_;
  struct Cell {
    std::vector<TrafficHold*> cars;
    // The nine cells of its ring (itself in the middle) in the order visitNear walks them,
    // made empty where no car was yet; all zero until a car is filed here.
    std::array<uint32_t, 9> ring{};
  };
  std::vector<Cell> cells_;
};

}  // namespace sky
