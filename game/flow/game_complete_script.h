#pragma once
// The level's one outcome holder: decides the level exactly once, by completion or failure.
// A crash is offered a continue while a rewarded video is available.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class GameCompleteScript : public Component {
 public:
  Ref<SceneObject> LevelCompDialog;
  Ref<SceneObject> LevelFailDialog;
  Ref<SceneObject> CrashedDialoge;
  Ref<SceneObject> TimeUpDialog;  // carried by the scene, shown by nothing
  bool done = false;

  void onFirstFrame() override { done = false; }

  void LevelComplete();
  void LevelFail();
  void TimeUp();
  void Crashed();
  // Waits 1.2 s of game time, then fails the level; the caller starts it.
  DelayedRoutine gameFail();
  // The level was completed (not failed) in this scene; read by the best-time keeper.
  bool completed() const { return completed_; }

  static void reflect(TypeBuilder<GameCompleteScript>& t);

 private:
  bool completed_ = false;
};

}  // namespace sky
