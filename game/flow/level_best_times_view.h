#pragma once
// The level selection's best times: under each level's number, the level's best time
// ("1:23.45"), or nothing while it has none.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class LevelBestTimesView : public Component {
 public:
  // Child i: the button of level i + 1, with its best-time label as a child named "BestTime".
  Ref<SceneObject> levelButtons;

  void onFirstFrame() override;

  static void reflect(TypeBuilder<LevelBestTimesView>& t);
};

}  // namespace sky
