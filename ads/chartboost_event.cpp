#include "ads/chartboost_event.h"

namespace sky {

Ref<ChartboostEvent> ChartboostEvent::instance;

void ChartboostEvent::onCreate() {
  // As AdmobEvent: a copy that goes away with a duplicate manager does not replace the first.
  if (!instance) instance = refTo(this);
}

}  // namespace sky
