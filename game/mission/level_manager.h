#pragma once
// Level set-up: reads the level number, shows the objective, fixes the passenger target and
// opens the level's stops at random.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class TextLabel;

class LevelManager : public Component {
 public:
  Ref<SceneObject> objectivedialoge;
  Ref<SceneObject> parkingpos;
  Ref<TextLabel> cashtext;
  int32_t rand = 0;
  static inline int32_t passenger = 0;  // passengers to collect in the current level

  void onFirstFrame() override;
  void SetParking(int32_t num);

  // Stops opened and passengers to collect for a level number; {0, 0} outside 1..15.
  struct LevelPlan {
    int32_t stops = 0;
    int32_t passengers = 0;
  };
  static LevelPlan planFor(int32_t levelno);

  static void reflect(TypeBuilder<LevelManager>& t);
};

}  // namespace sky
