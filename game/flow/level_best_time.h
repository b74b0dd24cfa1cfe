#pragma once
// Times the level from the moment its countdown starts to its completion, in game time (a
// pause, the crash offer and a failed level stop the clock), and stores the level's best time.
// On a new best it shows its label on the level-complete dialog.
#include <cstdint>

#include "game/flow/game_complete_script.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class LevelBestTime : public Component {
 public:
  Ref<GameCompleteScript> gamecond;
  Ref<SceneObject> newBest;  // hidden label on the level-complete dialog

  void onFirstFrame() override;
  void onFrame() override;
  void onAfterFrame() override;

  double elapsed() const { return elapsed_; }

  static void reflect(TypeBuilder<LevelBestTime>& t);

 private:
  int32_t level_ = 0;  // the level played, read before completion moves "levelno" on
  double elapsed_ = 0.0;
  bool recorded_ = false;
};

}  // namespace sky
