/*
 * Sets up a level from the stored level number. planFor gives the stop count and passenger target,
 * onFirstFrame publishes the target in a static that checkparking reads, and SetParking opens the
 * stops.
 */
#include "game/mission/level_manager.h"

#include <string>

#include "game/flow/save_keys.h"
#include "platform/core/random.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text_label.h"

namespace sky {

// checkparking boards at most three walkers per stop, so three times the stops must cover the
// target: 2 stops give 6 for a target of 5.
LevelManager::LevelPlan LevelManager::planFor(int32_t levelno) {
  switch (levelno) {
    case 1: return {1, 3};
    case 2: case 3: return {2, 5};
    case 4: case 5: case 6: case 7: return {3, 8};
    case 8: case 9: case 10: case 11: return {4, 11};
    case 12: return {5, 14};
    case 13: case 14: case 15: return {5, 13};
    default: return {0, 0};
  }
}

void LevelManager::onFirstFrame() {
  // Reset first, so the early return below leaves 0 and not the previous level's target.
  passenger = 0;
  const PreferenceStore& store = game().store();
  const int32_t cash = store.getInt(SaveKeys::Cash);
  if (TextLabel* label = cashtext.get()) label->text = std::to_string(cash);
  const int32_t level = store.getInt(SaveKeys::LevelNo);
  const LevelPlan plan = planFor(level);
  if (plan.stops == 0) return;
  if (SceneObject* d = objectivedialoge.get()) d->setActive(true);
  passenger = plan.passengers;
  SetParking(plan.stops);
}

void LevelManager::SetParking(int32_t num) {
  SceneObject* container = parkingpos.get();
  if (container == nullptr) return;
  for (int32_t i = 0; i < num; ++i) {
    const auto candidates = static_cast<int32_t>(container->childCount());
    // With every candidate already open there is nothing left to draw from.
    if (candidates == 0) return;
    rand = game().random().range(0, candidates);
    SceneObject* stop = container->child(static_cast<size_t>(rand));
    stop->setActive(true);
    // Detaching the stop removes it from the candidates, so no stop is drawn twice: five
    // candidates leave four for the next draw.
    stop->setParent(nullptr, true);
  }
}

}  // namespace sky
