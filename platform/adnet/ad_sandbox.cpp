/*
 * Plays the part of the ad networks: it decides how each load ends, answers later, and records the
 * calls made. Rules come from a mode word or a JSON file and are looked up by network and format,
 * with a default behind them. A load posts its callback to a pending list, and beginFrame delivers
 * what has come due on the engine's unscaled clock, so no answer arrives until beginFrame runs.
 * Chaos mode can repeat, delay, hold back or reorder those events.
 */
#include "platform/adnet/ad_sandbox.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/adnet/ui_overlay_host.h"
#include "platform/input/input.h"

namespace sky {

const char* adFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "banner";
}

bool parseAdFormat(std::string_view s, AdFormat& out) {
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
    if (s == adFormatName(f)) {
      out = f;
      return true;
    }
  }
  return false;
}

bool parseAdOutcome(std::string_view s, AdOutcome& out) {
  // "nofill" is accepted as another word for fail. An unknown word leaves out as it was.
  if (s == "fill") {
    out = AdOutcome::Fill;
  } else if (s == "fail" || s == "nofill") {
    out = AdOutcome::Fail;
  } else if (s == "silent") {
    out = AdOutcome::Silent;
  } else {
    return false;
  }
  return true;
}

bool adnet::isNetwork(std::string_view name) {
  for (const char* n : {kAdmob, kFacebook, kAppLovin, kChartboost, kZelvo}) {
    if (name == n) return true;
  }
  return false;
}

std::string AdCall::text() const {
  std::string out = network + " " + call;
  for (const auto& a : args) out += " " + a;
  return out;
}

// Both random sequences start from the engine's seed mixed with different constants, so the same
// seed repeats them and the game's own sequence is not drawn from.
AdSandbox::AdSandbox(Engine& engine)
    : engine_(engine), flakyRandom_(engine.random().seed() ^ 0x5eedad5ULL),
      chaosRandom_(engine.random().seed() ^ 0xc4a05ULL),
      overlays_(std::make_shared<UiOverlayHost>(engine)) {
  hookBackKey();
}

// Runs at construction and again each frame, so it has to be harmless to repeat: it stops when
// there is no Input yet, or when a back taker is already set, which it does not replace.
void AdSandbox::hookBackKey() {
  Input* input = engine_.service<Input>();
  if (input == nullptr || input->hasBackTaker()) return;
  // Looked up at every press: the sandbox may go before the Input does.
  input->setBackTaker([&engine = engine_] {
    AdSandbox* s = engine.service<AdSandbox>();
    return s != nullptr && s->takeBackKey();
  });
}

bool AdSandbox::takeBackKey() {
  // With no overlay open the key is left for others to handle.
  if (overlays_->overlays().empty()) return false;
  overlays_->closeTop(AdAction::Back);
  return true;
}

AdSandbox::~AdSandbox() = default;

AdSandbox* AdSandbox::current() {
  Engine* e = Engine::current();
  return e != nullptr ? e->service<AdSandbox>() : nullptr;
}

std::string AdSandbox::key(std::string_view network, AdFormat format) {
  return std::string(network) + "/" + adFormatName(format);
}

// Also drops the per-network rules and flaky mode, so anything more specific has to be set after
// this call. Chaos stays as it is.
void AdSandbox::setAll(const AdRule& rule) {
  defaultRule_ = rule;
  rules_.clear();
  flaky_ = false;
}

void AdSandbox::setRule(std::string_view network, AdFormat format, const AdRule& rule) {
  rules_[key(network, format)] = rule;
}

AdRule AdSandbox::rule(std::string_view network, AdFormat format) const {
  auto it = rules_.find(key(network, format));
  return it != rules_.end() ? it->second : defaultRule_;
}

void AdSandbox::setFlaky(bool on, uint64_t seed) {
  flaky_ = on;
  flakyRandom_.reseed(seed);
}

void AdSandbox::setChaos(bool on, uint64_t seed, const AdChaos& chaos) {
  chaos_ = on;
  chaosRule_ = chaos;
  chaosRandom_.reseed(seed);
}

// The mode words are tried first and anything else is opened as a file, so a file called fill
// needs a path such as ./fill.
bool AdSandbox::configure(std::string_view mode, std::string& error) {
  if (mode == "fill") {
    setAll(AdRule{});
    return true;
  }
  if (mode == "nofill") {
    setAll(AdRule{AdOutcome::Fail, 1.0, "No fill"});
    return true;
  }
  if (mode == "flaky") {
    setAll(AdRule{});
    // From the run's seed, without drawing from the game's own sequence.
    setFlaky(true, engine_.random().seed() ^ 0xf1a4c0ffeeULL);
    return true;
  }
  std::ifstream in{std::string(mode)};
  if (!in) {
    error = std::string(mode) + ": not fill, nofill, flaky or a readable file";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (!configureJson(ss.str(), error)) {
    error = std::string(mode) + ": " + error;
    return false;
  }
  return true;
}

namespace {
// Changes only what the JSON names; the values already in rule stand for missing keys, and a plain
// string sets the outcome alone. On failure rule may be half changed, for example when a good
// outcome is followed by a bad latency, so the caller must drop it.
bool readRule(const nlohmann::json& j, AdRule& rule, std::string& error) {
  if (j.is_string()) {
    if (!parseAdOutcome(j.get<std::string>(), rule.outcome)) {
      error = "outcome must be fill, fail or silent";
      return false;
    }
    return true;
  }
  if (!j.is_object()) {
    error = "a rule is \"fill\"|\"fail\"|\"silent\" or {\"outcome\", \"latency\", \"error\"}";
    return false;
  }
  if (j.contains("outcome")) {
    if (!j["outcome"].is_string() || !parseAdOutcome(j["outcome"].get<std::string>(), rule.outcome)) {
      error = "outcome must be fill, fail or silent";
      return false;
    }
  }
  if (j.contains("latency")) {
    if (!j["latency"].is_number() || !(j["latency"].get<double>() >= 0.0) ||
        j["latency"].get<double>() > 3600.0) {
      error = "latency must be a number of seconds from 0 to 3600";
      return false;
    }
    rule.latency = j["latency"].get<double>();
  }
  if (j.contains("error")) {
    if (!j["error"].is_string()) {
      error = "error must be a text";
      return false;
    }
    rule.error = j["error"].get<std::string>();
  }
  return true;
}
}  // namespace

// {"default": RULE, "flaky": SEED, "admob": {"banner": RULE, ...}, ...}
bool AdSandbox::configureJson(const std::string& text, std::string& error) {
  // The false turns parse exceptions off: broken text gives a discarded value, tested next.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // Everything is read into locals first, so an error leaves the sandbox's current rules
  // untouched.
  AdRule def;
  std::map<std::string, AdRule, std::less<>> rules;
  bool flaky = false;
  uint64_t seed = 0;
  for (const auto& [name, value] : j.items()) {
    if (name == "default") {
      if (!readRule(value, def, error)) {
        error = "default: " + error;
        return false;
      }
    } else if (name == "flaky") {
      if (!value.is_number_unsigned()) {
        error = "flaky: expected a seed (a whole number)";
        return false;
      }
      flaky = true;
      seed = value.get<uint64_t>();
    } else if (adnet::isNetwork(name)) {
      if (!value.is_object()) {
        error = name + ": expected an object of formats";
        return false;
      }
      for (const auto& [fname, fvalue] : value.items()) {
        AdFormat f{};
        if (!parseAdFormat(fname, f)) {
          error = name + ": unknown format '" + fname + "'";
          return false;
        }
        AdRule r = def;
        if (!readRule(fvalue, r, error)) {
          error = name + "." + fname + ": " + error;
          return false;
        }
        rules[key(name, f)] = r;
      }
    } else {
      error = "unknown network '" + name + "'";
      return false;
    }
  }
  // setAll clears the rules and the flaky flag, so it has to come before the two lines that fill
  // them in.
  setAll(def);
  rules_ = std::move(rules);
  if (flaky) setFlaky(true, seed);
  return true;
}

void AdSandbox::load(std::string_view network, AdFormat format,
                     std::function<void(bool, const std::string&)> done) {
  AdRule r = rule(network, format);
  // A rule set for this network and format wins over the flaky draw.
  if (flaky_ && rules_.find(key(network, format)) == rules_.end()) {
    // A draw of 0.5 fills, 0.7 fails and 0.9 stays silent. The latency is drawn even for a silent
    // load, so each flaky load makes the same two draws.
    const float v = flakyRandom_.value();
    r.outcome = v < 0.6f ? AdOutcome::Fill : (v < 0.85f ? AdOutcome::Fail : AdOutcome::Silent);
    r.latency = static_cast<double>(flakyRandom_.range(0.2f, 3.0f));
  }
  // The callback is dropped without being called, so the caller hears neither success nor failure.
  if (r.outcome == AdOutcome::Silent) return;
  const bool filled = r.outcome == AdOutcome::Fill;
  post([done = std::move(done), filled, err = r.error]() { done(filled, filled ? std::string() : err); },
       r.latency);
}

void AdSandbox::post(std::function<void()> fn, double delay) {
  // Written this way round so that NaN becomes 0 as well as negative delays; a NaN due time would
  // never compare as reached.
  if (!(delay >= 0.0)) delay = 0.0;
  const double due = now() + delay;
  if (!chaos_) {
    pending_.push_back(Pending{due, ++seq_, std::move(fn)});
    return;
  }
  auto late = [this] {
    return chaosRandom_.value() < chaosRule_.delay
               ? static_cast<double>(chaosRandom_.range(0.0f, chaosRule_.maxDelay))
               : 0.0;
  };
  // Holding an event asks for one more scene load than so far: with loads_ at 3 it gets 4 and
  // waits for the next sceneLoaded, even if its time has come. A 0 asks for no load.
  auto held = [this] { return chaosRandom_.value() < chaosRule_.hold ? loads_ + 1 : 0; };
  if (chaosRandom_.value() < chaosRule_.repeat) {
    // The copy draws its own fate: it may come in the same frame, later, or in the next scene.
    pending_.push_back(Pending{due + late(), ++seq_, fn, held()});
  }
  // This moves fn away, so the copy has to be made before it. Braces evaluate left to right, which
  // fixes the order of the draws and lets a seed repeat the same events.
  pending_.push_back(Pending{due + late(), ++seq_, std::move(fn), held()});
}

void AdSandbox::record(std::string_view network, std::string_view call,
                       std::vector<std::string> args) {
  calls_.push_back(AdCall{std::string(network), std::string(call), std::move(args)});
  // A long session (a banner routine asks twice a second) must not grow the record for ever.
  if (calls_.size() > kMaxCalls) {
    // Cutting down to half, not just to the limit, keeps the erase rare. If kMaxCalls were 1000,
    // call 1001 would drop 501 and keep 500.
    const size_t drop = calls_.size() - kMaxCalls / 2;
    calls_.erase(calls_.begin(), calls_.begin() + static_cast<std::ptrdiff_t>(drop));
    // taken_ is an index into calls_, so it moves back with the erase: 700 less 501 gives 199. If
    // unread calls were among those dropped it becomes 0, and the next takeCalls starts at the
    // oldest one left.
    taken_ = taken_ > drop ? taken_ - drop : 0;
  }
}

std::vector<AdCall> AdSandbox::takeCalls() {
  // Calls handed out stay in calls_; only the mark moves, so the next take starts after them.
  std::vector<AdCall> out(calls_.begin() + static_cast<std::ptrdiff_t>(taken_), calls_.end());
  taken_ = calls_.size();
  return out;
}

void AdSandbox::clearCalls() {
  calls_.clear();
  taken_ = 0;
}

void AdSandbox::setOverlayHost(std::shared_ptr<AdOverlayHost> host) {
  // A null host is ignored, so overlays_ keeps the one it had. Ads already open on the old host
  // are not carried over.
  if (host) overlays_ = std::move(host);
}

double AdSandbox::now() const { return engine_.time().unscaledTime(); }

void AdSandbox::sceneLoaded(int) { ++loads_; }

void AdSandbox::beginFrame() {
  hookBackKey();  // an Input added after the sandbox
  // Deliver what is due, earliest first; what a handler posts waits for a later frame.
  const double t = now();
  std::vector<Pending> due;
  std::vector<Pending> later;
  for (auto& p : pending_) {
    // The small margin lets an event through when rounding in the sum of time and delay puts it a
    // hair past this frame. Time and scene load must both be reached.
    const bool ready = p.due <= t + 1e-9 && p.afterLoad <= loads_;
    (ready ? due : later).push_back(std::move(p));
  }
  // This has to happen before delivery: handlers may post into pending_, and assigning afterwards
  // would wipe out what they added.
  pending_ = std::move(later);
  deliver(due);
}

void AdSandbox::deliver(std::vector<Pending>& due) {
  if (chaos_) {
    // Events of one frame in any order.
    for (size_t i = due.size(); i > 1; --i) {
      // A shuffle from the back: each slot swaps with one at or before it. j must stay below i, so
      // this relies on the integer range leaving out its upper end.
      const auto j = static_cast<size_t>(chaosRandom_.range(0, static_cast<int32_t>(i)));
      std::swap(due[i - 1], due[j]);
    }
  } else {
    // Events due at the same moment go in the order they were posted, by seq.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
      return a.due < b.due || (a.due == b.due && a.seq < b.seq);
    });
  }
  for (auto& p : due) p.fn();
}

}  // namespace sky
