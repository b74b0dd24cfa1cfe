/*
 * Keeps each engine's traffic cars in a hashed grid, so that neighbours are found by cell. A car
 * joins the board from of(), is refiled when its spot changes, and leaves through leave(), which
 * destroys the board with its last car. The filing state is split: the board holds the cells,
 * while each car holds its own cell number and key.
 */
#include "game/traffic/traffic_board.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/traffic/traffic_hold.h"

namespace sky {

namespace {
// One board per engine; a test may run several engines at once.
std::vector<std::unique_ptr<TrafficBoard>>& boards() {
  // Held by pointer, so a reference to one board stays valid while others are added or removed.
  static std::vector<std::unique_ptr<TrafficBoard>> list;
  return list;
}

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

// Floor keeps the two sides of zero apart: -1 falls in cell -1 and 40 in cell 2. Clamping comes
// before the cast, since converting a float too large for int64_t is undefined.
int64_t TrafficBoard::cellOf(float v) {
  const float c = std::floor(v / kCell);
  return static_cast<int64_t>(std::clamp(c, -kFarCell, kFarCell));
}

// Narrowing to 32 bits first keeps a negative cz from spilling its sign bits over the cx half.
uint64_t TrafficBoard::keyOf(int64_t cx, int64_t cz) {
  return (uint64_t{static_cast<uint32_t>(cx)} << 32) | uint64_t{static_cast<uint32_t>(cz)};
}

namespace {
size_t slotFor(uint64_t key, size_t mask) {
  // Fibonacci hashing: neighbouring cells land far apart.
  return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
}
}  // namespace

uint32_t TrafficBoard::cell(uint64_t key) const {
  if (slots_.empty()) return 0;
  const size_t mask = slots_.size() - 1;
  for (size_t i = slotFor(key, mask);; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (s.cell == 0 || s.key == key) return s.cell;
  }
}

uint32_t TrafficBoard::cellToFill(uint64_t key) {
  if (const uint32_t c = cell(key)) return c;
  // At most half full, so a probe always ends at a free slot.
  if (2 * (cells_.size() + 1) > slots_.size()) {
    // The size stays a power of two, as the mask needs: 64 slots take 32 cells, and the 33rd
    // doubles them to 128.
    std::vector<Slot> old(std::max<size_t>(64, slots_.size() * 2));
    old.swap(slots_);
    const size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.cell == 0) continue;
      size_t i = slotFor(s.key, mask);
      while (slots_[i].cell != 0) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }
  const size_t mask = slots_.size() - 1;
  size_t i = slotFor(key, mask);
  while (slots_[i].cell != 0) i = (i + 1) & mask;
  cells_.emplace_back();
  // The number is taken after the cell is added, so it starts at 1 and 0 can mean a free slot.
  slots_[i] = Slot{key, static_cast<uint32_t>(cells_.size())};
  return slots_[i].cell;
}

void TrafficBoard::makeRing(uint32_t cell, int64_t cx, int64_t cz) {
  // Cell numbers are never 0, so a nonzero first entry means the ring is already made.
  if (cells_[cell - 1].ring[0] != 0) return;
  std::array<uint32_t, 9> ring{};
  size_t n = 0;
  // Made into a local first: making a cell may move the others.
  for (int64_t i = cx - 1; i <= cx + 1; ++i) {
    for (int64_t j = cz - 1; j <= cz + 1; ++j) ring[n++] = cellToFill(keyOf(i, j));
  }
  cells_[cell - 1].ring = ring;
}

uint32_t TrafficBoard::filedCell(const TrafficHold& car) { return car.cell_; }

void TrafficBoard::unfile(TrafficHold* car) {
  if (car->cell_ == 0) return;
  std::vector<TrafficHold*>& cell = cells_[car->cell_ - 1].cars;
  car->cell_ = 0;
  // The last car fills the gap, so removal shifts nothing but the order within a cell is not kept.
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
  const int64_t cx = cellOf(s.x), cz = cellOf(s.z);
  const uint64_t key = keyOf(cx, cz);
  // unfile clears cell_ but leaves cellKey_ as it was, so the key counts only while cell_ is
  // nonzero.
  if (car->cell_ != 0 && car->cellKey_ == key) return;
  unfile(car);
  const uint32_t c = cellToFill(key);
  makeRing(c, cx, cz);
  // The cell is reached by its number, because makeRing may have moved the cells in memory.
  cells_[c - 1].cars.push_back(car);
  car->cellKey_ = key;
  car->cell_ = c;
}

}  // namespace sky
