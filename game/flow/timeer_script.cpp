#include "game/flow/timeer_script.h"

#include <algorithm>
#include <string>

#include "game/flow/constants.h"
#include "platform/core/math.h"
#include "platform/core/time.h"
#include "platform/script_api.h"
#include "platform/ui/text_label.h"

namespace sky {

void TimeerScript::onFirstFrame() {
  min = 9;
  sec = 59.0f;
}

DelayedRoutine TimeerScript::failAfterDelay() {
  // The same wait as GameCompleteScript::gameFail, tracked so that only one is pending.
  co_await wait(1.2f);
  failPending_ = false;
  if (GameCompleteScript* g = gamecond.get()) g->LevelFail();
}

void TimeerScript::onFrame() {
  if (!Constants::starttime) return;
  sec -= game().time().deltaTime();
  int32_t s = math::toIntSaturated(static_cast<double>(sec));
  if (min == 0 && s == 0) {
    if (SceneObject* c = controls.get()) c->setActive(false);
    // One pending fail routine at a time: at TimeScale 0 the condition holds on every frame
    // and routines that cannot resume would pile up.
    if (!failPending_) {
      failPending_ = true;
      if (!startRoutine(failAfterDelay())) failPending_ = false;
    }
  }
  s = math::toIntSaturated(static_cast<double>(sec));
  if (s == 0 && min - 1 >= 0) {
    min -= 1;
    sec = 59.0f;
  }
  s = math::toIntSaturated(static_cast<double>(sec));
  // After a completion the countdown runs on past zero; never show negative seconds.
  if (min == 0) s = std::max(s, 0);
  if (SceneObject* t = time.get()) {
    if (auto* label = t->getComponent<TextLabel>()) {
      shown_.show(*label, std::pair{min, s}, [this, s] {
        std::string text = "0";
        text.append(std::to_string(min));
        text.append(s < 10 ? " : 0" : " : ");
        text.append(std::to_string(s));
        return text;
      });
    }
  }
}

}  // namespace sky
