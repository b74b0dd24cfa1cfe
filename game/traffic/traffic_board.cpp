#include "game/traffic/traffic_board.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/traffic/traffic_hold.h"

namespace sky {

namespace {
// One board per engine; a test may run several engines at once.
std::vector<std::unique_ptr<TrafficBoard>>& boards() {
  static std::vector<std::unique_ptr<TrafficBoard>> list;
  return list;
}

// Past this many rings of cells a plain walk over every car is as quick.
constexpr int64_t kMaxRings = 8;
constexpr float kFarCell = 1073741824.0f;  // 2^30: cells beyond are merged at the edge
}  // namespace

TrafficBoard& TrafficBoard::of(const ScriptApi& game) {
  for (auto& b : boards()) {
    if (b->game_ == &game) return *b;
  }
  boards().push_back(std::make_unique<TrafficBoard>());
  boards().back()->game_ = &game;
  return *boards().back();
}

void TrafficBoard::leave(TrafficBoard* board, TrafficHold* car) {
  if (board == nullptr) return;
  board->unfile(car);
  auto& list = board->cars_;
  list.erase(std::remove(list.begin(), list.end(), car), list.end());
  if (!list.empty()) return;
  auto& all = boards();
  all.erase(std::remove_if(all.begin(), all.end(), [board](const auto& b) { return b.get() == board; }),
            all.end());
}

void TrafficBoard::join(TrafficHold* car) {
  cars_.push_back(car);
  refile(car);
}

int64_t TrafficBoard::cellOf(float v) {
  const float c = std::floor(v / kCell);
  return static_cast<int64_t>(std::clamp(c, -kFarCell, kFarCell));
}

uint64_t TrafficBoard::keyOf(int64_t cx, int64_t cz) {
  return (uint64_t{static_cast<uint32_t>(cx)} << 32) | uint64_t{static_cast<uint32_t>(cz)};
}

void TrafficBoard::unfile(TrafficHold* car) {
  if (!car->filed_) return;
  car->filed_ = false;
  auto it = cells_.find(car->cellKey_);
  if (it == cells_.end()) return;
  auto& cell = it->second;
  const auto at = std::find(cell.begin(), cell.end(), car);
  if (at != cell.end()) {
    *at = cell.back();
    cell.pop_back();
  }
}

void TrafficBoard::refile(TrafficHold* car) {
  const CarSpot& s = car->spot_;
  if (!s.placed) {
    unfile(car);
    return;
  }
  const uint64_t key = keyOf(cellOf(s.x), cellOf(s.z));
  if (car->filed_ && car->cellKey_ == key) return;
  unfile(car);
  cells_[key].push_back(car);
  car->cellKey_ = key;
  car->filed_ = true;
}

void TrafficBoard::gather(float x, float z, float radius, std::vector<TrafficHold*>& out) const {
  out.clear();
  if (!(radius >= 0.0f)) return;
  const float rings = std::ceil(radius / kCell);
  if (!(rings <= static_cast<float>(kMaxRings))) {
    out = cars_;
    return;
  }
  const auto r = static_cast<int64_t>(rings);
  const int64_t cx = cellOf(x), cz = cellOf(z);
  for (int64_t i = cx - r; i <= cx + r; ++i) {
    for (int64_t j = cz - r; j <= cz + r; ++j) {
      const auto it = cells_.find(keyOf(i, j));
      if (it != cells_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
  }
}

}  // namespace sky
