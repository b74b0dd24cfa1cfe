#pragma once
// A boarding walker: walks from its stop towards the bus door and boards when its sight ray
// meets the bus: it vanishes, counts one passenger and pays 500 cash.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class SoundManager;
class TextLabel;

class characterMovement : public Component {
 public:
  Ref<SceneObject> dollar;
  Ref<TextLabel> cashtext;
  Ref<SoundManager> sound;
  Ref<SceneObject> temp;
  bool done = false;

  void onFirstFrame() override;
  void onFrame() override;

  static void reflect(TypeBuilder<characterMovement>& t);
};

// A drop-off walker: walks from the bus to the drop-off point's child 2 and stays there.
class PassengerDropMovement : public Component {
 public:
  Ref<SceneObject> lastparking;

  void onFrame() override;

  static void reflect(TypeBuilder<PassengerDropMovement>& t);
};

}  // namespace sky
