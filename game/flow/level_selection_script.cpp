/*
 * Puts the saved progress on the screen as lock overlays, once on the first frame, and turns
 * button presses into a stored level number and a scene change. LevelSelect writes the number
 * before it asks for the next scene, since the store is how the choice is handed on.
 */
#include "game/flow/level_selection_script.h"

#include <algorithm>

#include "ads/ads_access.h"
#include "game/flight/sound_manager.h"
#include "game/flow/press_look.h"
#include "game/flow/save_keys.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"

namespace sky {

void LevelSelectionScript::onFirstFrame() {
  applyLocks();
  ads::ShowAppLovin();
}

void LevelSelectionScript::applyLocks() {
  PreferenceStore* store = &game().store();
  // Absent on a first start; below 1 only in a damaged save, which would lock level 1 too and
  // leave nothing playable. Either way level 1 is open.
  if (store->getInt(SaveKeys::UnlockLevelNo) < 1) store->setInt(SaveKeys::UnlockLevelNo, 1);
  SceneObject* locks = levelsLock.get();
  if (locks == nullptr) return;
  const int32_t unlocked = std::max<int32_t>(store->getInt(SaveKeys::UnlockLevelNo), 1);
  // Child i covers level i + 1, so the loop starts at the first locked level: with 3 unlocked,
  // children 0 to 2 are left alone and child 3, level 4, is covered. An unlocked number at or
  // above the child count covers nothing.
  for (size_t i = static_cast<size_t>(unlocked); i < locks->childCount(); ++i) {
    locks->child(i)->setActive(true);
  }
}

void LevelSelectionScript::onFrame() {
  if (screens::backKeyDown(game())) screens::loadRelative(game(), -1);
}

void LevelSelectionScript::LevelSelect(int32_t levelnum) {
  screens::click(sound);
  game().store().setInt(SaveKeys::LevelNo, levelnum);
  screens::loadRelative(game(), +1);
}

void LevelSelectionScript::LockClicked() { screens::click(sound); }

void LevelSelectionScript::LockDialogeOkBtn(SceneObject* obj) {
  screens::click(sound);
  screens::shrink(obj);
  screens::show(lockDialog, false);
}

void LevelSelectionScript::Start(SceneObject* obj) {
  screens::click(sound);
  screens::shrink(obj);
}

void LevelSelectionScript::BackClicked(SceneObject* obj) {
  screens::click(sound);
  screens::shrink(obj);
  screens::loadRelative(game(), -1);
}

void LevelSelectionScript::ButtonReleased(SceneObject* obj) { screens::unshrink(obj); }

}  // namespace sky
