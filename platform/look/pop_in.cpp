/*
 * Scales an object up in x and y each time it is enabled, restarting the clock in onEnable and
 * advancing it in onFrame until the scale reaches 1.
 */
#include "platform/look/pop_in.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/data/field_codecs.h"

namespace sky {

float PopIn::scaleAt(float elapsed) const {
  const float start = std::isfinite(from) ? std::clamp(from, 0.0f, 1.0f) : 1.0f;
  // Negated comparisons also send NaN to full size.
  if (!(seconds > 0.0f) || !(elapsed < seconds)) return 1.0f;
  const float t = std::max(0.0f, elapsed) / seconds;
  // With `from` 0.9, half the time gives 0.75 eased and a scale of 0.975.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  return start + (1.0f - start) * eased;
}

void PopIn::show(float scale) {
  object().setLocalScale({fullScale_.x * scale, fullScale_.y * scale, fullScale_.z});
}

void PopIn::onEnable() {
  // Taken once: enabling again mid-growth would otherwise record a shrunken scale as full.
  if (!haveFullScale_) {
    fullScale_ = object().localScale();
    haveFullScale_ = true;
  }
  elapsed_ = 0.0f;
  growing_ = true;
  show(scaleAt(0.0f));
}

void PopIn::onFrame() {
  if (!growing_) return;
  elapsed_ += time().unscaledDeltaTime();
  const float s = scaleAt(elapsed_);
  show(s);
  growing_ = s < 1.0f;
}

void PopIn::reflect(TypeBuilder<PopIn>& t) {
  t.field("from", &PopIn::from).field("seconds", &PopIn::seconds);
}

}  // namespace sky
