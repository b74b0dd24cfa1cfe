#pragma once
// The level selection: fifteen level buttons, and a lock overlay over every level above the
// highest unlocked one. The overlays take the presses of the buttons they cover, so
// LevelSelect itself trusts them; the lock dialog is opened by the overlay's own binding.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class SoundManager;

class LevelSelectionScript : public Component {
 public:
  Ref<SceneObject> levelsLock;  // child i: the lock overlay of level i + 1, all hidden at start
  Ref<SoundManager> sound;
  Ref<SceneObject> lockDialog;

  void onFirstFrame() override;
  void onFrame() override;

  void LevelSelect(int32_t levelnum);
  void LockClicked();
  void LockDialogeOkBtn(SceneObject* obj);
  void Start(SceneObject* obj);  // a press handler, not a start-up step
  void BackClicked(SceneObject* obj);
  void ButtonReleased(SceneObject* obj);

  static void reflect(TypeBuilder<LevelSelectionScript>& t);

 private:
  void applyLocks();
};

}  // namespace sky
