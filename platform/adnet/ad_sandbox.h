#pragma once
// AdSandbox: the make-believe ad backend shared by the five network client libraries. Per
// network and format it decides what a load does (fill after a latency, fail with an error
// text, or never answer), keeps every network's pending answers and events on unscaled time
// and hands them to the game on the main thread in beginFrame. Every call a library receives
// is recorded so tests and the driver can check what the game asked for, in order. While a
// full-screen ad is up, the back key ends the top one and the game does not see the press.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/adnet/ad_overlay.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace sky {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class AdOutcome { Fill, Fail, Silent };
const char* adFormatName(AdFormat f);
bool parseAdFormat(std::string_view s, AdFormat& out);
bool parseAdOutcome(std::string_view s, AdOutcome& out);

// The networks by the names the sandbox, its settings file and the driver use.
namespace adnet {
inline constexpr const char* kAdmob = "admob";
inline constexpr const char* kFacebook = "fb";
inline constexpr const char* kAppLovin = "applovin";
inline constexpr const char* kChartboost = "chartboost";
inline constexpr const char* kZelvo = "zelvo";
bool isNetwork(std::string_view name);
}  // namespace adnet

struct AdRule {
  AdOutcome outcome = AdOutcome::Fill;
  double latency = 1.0;  // unscaled seconds until the answer
  std::string error = "No fill";
};

// Chaos: the sandbox's delivery misbehaves the way real networks do. Each event may come
// twice, late, or only once the scene that asked for it has been unloaded; events due in the
// same frame come in a shuffled order.
struct AdChaos {
  float repeat = 0.15f;   // chance an event is delivered a second time
  float delay = 0.3f;     // chance an event waits extra
  float maxDelay = 4.0f;  // the most extra unscaled seconds
  float hold = 0.1f;      // chance an event waits for the next scene load
};

struct AdCall {
  std::string network;
  std::string call;
  std::vector<std::string> args;
  // "admob interstitial.load ca-app-pub-... npa=1"
  std::string text() const;
};

class AdSandbox : public EngineService {
 public:
  explicit AdSandbox(Engine& engine);
  ~AdSandbox() override;

  // The sandbox of the running engine, or nullptr (the libraries then do nothing).
  static AdSandbox* current();

  // "fill" (every load fills after 1 s), "nofill", "flaky" (seeded random outcomes and
  // latencies), or the path of a JSON file with rules per network and format.
  bool configure(std::string_view mode, std::string& error);
  bool configureJson(const std::string& text, std::string& error);
  void setAll(const AdRule& rule);
  void setRule(std::string_view network, AdFormat format, const AdRule& rule);
  AdRule rule(std::string_view network, AdFormat format) const;
  // Flaky mode draws from its own generator; by default seeded from the engine's.
  void setFlaky(bool on, uint64_t seed);
  bool flaky() const { return flaky_; }
  // Chaos on top of any mode, from its own generator (the outcomes drawn stay the same).
  void setChaos(bool on, uint64_t seed, const AdChaos& chaos = {});
  bool chaos() const { return chaos_; }

  // Decides the outcome of a load now and calls done(filled, errorText) after the latency; a
  // silent load never calls it.
  void load(std::string_view network, AdFormat format,
            std::function<void(bool, const std::string&)> done);
  // Queues fn for the first beginFrame at least `delay` unscaled seconds from now.
  void post(std::function<void()> fn, double delay = 0.0);
  size_t pendingCount() const { return pending_.size(); }

  void record(std::string_view network, std::string_view call, std::vector<std::string> args = {});
  // The most recent calls (at most kMaxCalls), oldest first.
  const std::vector<AdCall>& calls() const { return calls_; }
  // Plenty for a test or a driver session between two reads, and small enough that hours of
  // play do not show up as growing memory (20,000 did: 1.2 MB over a 150-level soak).
  static constexpr size_t kMaxCalls = 2000;
  // Calls recorded since the previous take.
  std::vector<AdCall> takeCalls();
  void clearCalls();

  AdOverlayHost& overlays() { return *overlays_; }
  const std::shared_ptr<AdOverlayHost>& overlayHost() const { return overlays_; }
  void setOverlayHost(std::shared_ptr<AdOverlayHost> host);

  double now() const;
  Engine& engine() const { return engine_; }
  // How long a full-screen video must stay open to count as watched to the end.
  double videoSeconds = 5.0;

  // Per-network client state, created on first use and dropped with the sandbox.
  template <class T>
  T& state() {
    auto& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }

  // The back key while a full-screen ad is up: it ends the top ad (as a back press) and the
  // game does not see it. False, leaving the key to the game, when no ad is up.
  bool takeBackKey();

  void beginFrame() override;
  void sceneLoaded(int index) override;

 private:
  // Asks the engine's Input to hand this sandbox the back key first (once there is an Input).
  void hookBackKey();
  struct Pending {
    double due;
    uint64_t seq;
    std::function<void()> fn;
    // Held back until the scene load count passes this (0: not held).
    uint64_t afterLoad = 0;
  };
  void deliver(std::vector<Pending>& due);
  static std::string key(std::string_view network, AdFormat format);

  Engine& engine_;
  AdRule defaultRule_;
  std::map<std::string, AdRule, std::less<>> rules_;
  bool flaky_ = false;
  Random flakyRandom_;
  bool chaos_ = false;
  AdChaos chaosRule_;
  Random chaosRandom_;
  uint64_t loads_ = 0;
  std::vector<Pending> pending_;
  uint64_t seq_ = 0;
  std::vector<AdCall> calls_;
  size_t taken_ = 0;
  std::shared_ptr<AdOverlayHost> overlays_;
  std::map<std::type_index, std::shared_ptr<void>> states_;
};

}  // namespace sky
