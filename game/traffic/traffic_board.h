#pragma once
// The traffic cars of one engine, filed by where they stand in a grid of square cells, so a
// car's spacing rule looks at the cars near it instead of at every car in the city.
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
        const std::vector<TrafficHold*>* c = cell(keyOf(i, j));
        if (c == nullptr) continue;
        for (TrafficHold* car : *c) {
          if (visit(car)) return;
        }
      }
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
  // The cars filed in the cell with this key; null when none ever were.
  std::vector<TrafficHold*>* cell(uint64_t key);
  const std::vector<TrafficHold*>* cell(uint64_t key) const;
  std::vector<TrafficHold*>& cellToFill(uint64_t key);

  const ScriptApi* game_ = nullptr;
  std::vector<TrafficHold*> cars_;  // in joining order
  // Cells by key in an open-addressed table: every car looks up nine of them each step, and a
  // cell once used stays (a city has a few hundred), so nothing is ever taken out.
  struct Slot {
    uint64_t key = 0;
    uint32_t cell = 0;  // index into cells_ plus one; 0: a free slot
  };
  std::vector<Slot> slots_;
  std::vector<std::vector<TrafficHold*>> cells_;
};

}  // namespace sky
