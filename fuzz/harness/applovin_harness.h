#pragma once
// Bytes as AppLovin text messages (one a line) to the game's own "ApplovinCustomEvents" object
// in the real start-up scene, each followed by a frame so what the handler asked of the ad
// network runs too.
#include <cstdint>
#include <sstream>
#include <string>

#include "ads/admob_event.h"
#include "ads/ads_manager.h"
#include "ads/chartboost_event.h"
#include "app/game_setup.h"
#include "fuzz/harness/scratch_dir.h"
#include "platform/adnet/applovin.h"

namespace sky::fuzz {

class AppLovinHarness {
 public:
  static constexpr size_t kMaxMessages = 32;

  AppLovinHarness() : dir_("fuzz-applovin") { app::registerAllTypes(); }

  void run(const uint8_t* data, size_t size) {
    AdsManager::resetProcessState();
    AdmobEvent::instance.reset();
    ChartboostEvent::instance.reset();
    app::Options o;
    o.headless = true;
    o.assetsDir = SKYBUS_SOURCE_DIR "/assets";
    o.saveDir = (dir_.path() / "save").string();
    app::Game game;
    std::string error;
    if (!app::buildGame(o, o.assetsDir, game, error)) fault("the start-up scene does not load");
    Engine& e = *game.engine;
    e.runFrame();

    std::istringstream all(std::string(reinterpret_cast<const char*>(data), size));
    size_t n = 0;
    for (std::string ev; n < kMaxMessages && std::getline(all, ev); ++n) {
      SceneObject* target = e.scene().find("ApplovinCustomEvents");
      if (target == nullptr) fault("the start-up scene has no ApplovinCustomEvents");
      for (auto& c : std::vector<std::shared_ptr<Component>>(target->components())) {
        if (auto* r = dynamic_cast<applovin::AppLovinEventReceiver*>(c.get()); r && c->isLive())
          r->onAppLovinEventReceived(ev);
      }
      e.runFrame();
    }
    game.engine.reset();
    AdsManager::resetProcessState();
  }

 private:
  ScratchDir dir_;
};

}  // namespace sky::fuzz
