/*
 * Fills the level buttons' best-time labels once, on the first frame, from the preference store,
 * so a time stored later is not picked up by this component.
 */
#include "game/flow/level_best_times_view.h"

#include <optional>

#include "game/flow/best_times.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text_label.h"

namespace sky {

void LevelBestTimesView::onFirstFrame() {
  const PreferenceStore& store = game().store();
  SceneObject* buttons = levelButtons.get();
  if (buttons == nullptr) return;
  for (size_t i = 0; i < buttons->childCount(); ++i) {
    SceneObject* label = buttons->child(i)->findChild("BestTime");
    // A button without the child or its TextLabel is skipped and the later ones are still filled.
    TextLabel* text = label != nullptr ? label->getComponent<TextLabel>() : nullptr;
    if (text == nullptr) continue;
    const std::optional<int32_t> best = BestTimes::best(store, static_cast<int32_t>(i) + 1);
    text->text = best ? BestTimes::format(*best) : "";
  }
}

}  // namespace sky
