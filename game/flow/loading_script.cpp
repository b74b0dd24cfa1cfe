#include "game/flow/loading_script.h"

#include "game/flow/press_look.h"
#include "platform/script_api.h"
#include "platform/ui/image.h"

namespace sky {

DelayedRoutine loadingScript::loadingRoutine() {
  co_await wait(0.02f);
  Image* bar = loadingbar.get();
  if (bar == nullptr) co_return;  // no bar: the screen stays
  const float fill = bar->fillAmount();
  // Exact on purpose: the clamp turns the 101st step from empty into exactly 1.
  if (fill == 1.0f) {
    stopAllRoutines();
    screens::loadRelative(game(), +1);
    co_return;
  }
  bar->setFillAmount(fill + 0.01f);
  startRoutine(loadingRoutine());
}

}  // namespace sky
