#pragma once
// ApplovinCustomEvents: receives AppLovin's text messages (it sits on the object named
// "ApplovinCustomEvents") and asks for the next ad when one was closed.
#include "platform/adnet/applovin.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class ApplovinCustomEvents : public Component, public applovin::AppLovinEventReceiver {
 public:
  static void reflect(TypeBuilder<ApplovinCustomEvents>& t);
  void onAppLovinEventReceived(const std::string& ev) override;
};

}  // namespace sky
