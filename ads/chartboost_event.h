#pragma once
// ChartboostEvent: only records itself; Chartboost's own automatic caching reloads its ads.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class ChartboostEvent : public Component {
 public:
  static Ref<ChartboostEvent> instance;
  void onCreate() override;
};

}  // namespace sky
