#pragma once
// Bytes as the automation driver's standard input, one command a line, on the driver fixture
// scene of a freshly built game. Every line must get one JSON reply that has "ok".
#include <charconv>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ads_manager.h"
#include "app/driver.h"
#include "app/game_setup.h"
#include "fuzz/harness/scratch_dir.h"

namespace sky::fuzz {

// Commands that run the clock are kept short: a valid "frames 9000000" is a long run, not a
// fault. The numbers are read as the driver reads them.
inline bool cheapCommand(const std::string& line) {
  const auto w = app::splitCommand(line);
  if (w.empty()) return true;
  auto over = [](const std::string& s, double limit) {
    double v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc{} && p == s.data() + s.size() && !(v <= limit);
  };
  if (w[0] == "frames") return w.size() < 2 || !over(w[1], 3);
  if (w[0] == "seconds") return w.size() < 2 || !over(w[1], 0.1);
  if (w[0] == "until") return w.size() < 3 || (w.size() > 3 && !over(w[3], 0.1));
  return true;
}

class DriverHarness {
 public:
  static constexpr size_t kMaxLines = 64;

  DriverHarness() : dir_("fuzz-driver") { app::registerAllTypes(); }

  void run(const uint8_t* data, size_t size) {
    std::istringstream all(std::string(reinterpret_cast<const char*>(data), size));
    std::string kept;
    size_t lines = 0;
    for (std::string line; lines < kMaxLines && std::getline(all, line); ++lines) {
      if (cheapCommand(line)) kept += line + '\n';
    }

    AdsManager::resetProcessState();
    app::Options o;
    o.headless = true;
    o.drive = true;
    o.assetsDir = SKYBUS_SOURCE_DIR "/tests/fixtures/driver";
    o.saveDir = (dir_.path() / "save").string();
    app::Game game;
    std::string error;
    if (!app::buildGame(o, o.assetsDir, game, error)) fault("the driver fixture does not load");
    std::istringstream in(kept);
    std::ostringstream out;
    app::Driver driver(*game.engine);
    driver.run(in, out);

    std::istringstream replies(out.str());
    for (std::string reply; std::getline(replies, reply);) {
      const auto j = nlohmann::json::parse(reply, nullptr, false);
      if (j.is_discarded() || !j.is_object() || !j.contains("ok") || !j["ok"].is_boolean())
        fault("a driver reply is not a JSON object with \"ok\"");
    }
    game.engine.reset();
    AdsManager::resetProcessState();
  }

 private:
  ScratchDir dir_;
};

}  // namespace sky::fuzz
