#pragma once
// The loading screen: fills its bar by 0.01 every 0.02 s of game time, then loads the next
// scene of the chain. It stops on the step after the bar reads exactly 1, which the image's
// clamp guarantees (from empty: 102 waits).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class Image;

class loadingScript : public Component {
 public:
  Ref<Image> loadingbar;

  void onFirstFrame() override { startRoutine(loadingRoutine()); }

  static void reflect(TypeBuilder<loadingScript>& t);

 private:
  DelayedRoutine loadingRoutine();
};

}  // namespace sky
