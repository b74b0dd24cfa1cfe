#include "app/autopilot/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/autopilot/peak_memory.h"
#include "game/flow/save_keys.h"
#include "game/flow/scene_list.h"
#include "platform/input/input.h"
#include "platform/store/preference_store.h"

namespace sky::autopilot {

namespace {

// What the dialogs of the level say and what their buttons read.
constexpr const char* kCompleteTitle = "LEVEL COMPLETE";
constexpr const char* kFailTitle = "LEVEL FAILED";
constexpr const char* kCrashTitle = "CRASHED";
constexpr const char* kObjectiveTitle = "OBJECTIVE";
constexpr const char* kPauseTitle = "PAUSED";
constexpr const char* kControlsTitle = "CONTROLS";
constexpr const char* kTimeUpTitle = "TIME UP";

constexpr int kMostFailures = 3;       // from the screens: a level failed this often ends the run

constexpr int kSettleFrames = 30;      // the bus comes to rest before the pilot takes over
constexpr int kRetryLandFrames = 60;   // down on a pad with an empty bar: try again
constexpr int kBoardingTimeout = 60 * 30;
constexpr int kLookEvery = 4;          // frames between two looks at the dialogs
constexpr int kStuckFrames = 60 * 4;   // no headway for this long: something is in the way
constexpr float kClimbStep = 10.0f;    // then cruise this much higher, up to kMaxExtra
constexpr float kMaxExtra = 40.0f;
// The guide's names of the goals that are pads to land on (a take-off gate is flown through).
constexpr const char* kStopGoal = "STOP";
constexpr const char* kSchoolGoal = "SCHOOL";
// The pad the guide points at: the open marker within this of where the guide puts the goal
// (the distance shows whole metres), and from this near the pad itself is what it lands on.
constexpr float kPadMatch = 4.0f;
constexpr float kPadInSight = 15.0f;

std::string seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}

int levelSceneIndex(const Engine& e) {
  const auto& list = e.buildList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == SceneList::kFiles[SceneList::Level]) return static_cast<int>(i);
  }
  return SceneList::Level;
}

}  // namespace

Autopilot::Autopilot(Engine& engine, AutopilotOptions options, std::ostream& out)
    : engine_(engine),
      options_(std::move(options)),
      out_(out),
      screen_(engine),
      ads_(adScreenOf(engine)),
      nav_(screen_, [this](const std::string& line) { say(line); }) {
  input_ = engine_.service<Input>();
  store_ = engine_.service<PreferenceStore>();
  if (options_.levels) {
    firstLevel_ = options_.levels->first;
    levelsToPlay_ = std::max(1, options_.levels->second - options_.levels->first + 1);
  } else if (options_.fromScreens) {
    // Up to the last level of the grid, from the one it offers first (then whole rounds).
    options_.rounds = std::max(1, options_.rounds);
    levelsToPlay_ = 15 * options_.rounds;
    countToPick_ = true;
  } else if (options_.level) {
    firstLevel_ = *options_.level;
  } else if (store_ != nullptr && store_->getInt(SaveKeys::LevelNo) > 0) {
    firstLevel_ = store_->getInt(SaveKeys::LevelNo);
  }
  // What the store holds now is on disk already (or absent, which reads the same).
  if (store_ != nullptr && !store_->dirty()) lastSaved_ = savedProgress();
  if (store_ != nullptr) lastDiskWrites_ = store_->diskWrites();
}

Autopilot::~Autopilot() = default;

void Autopilot::say(const std::string& line) { out_ << "autopilot: " << line << "\n" << std::flush; }

std::string Autopilot::savedProgress() {
  std::string owned;
  for (const auto& [key, value] : store_->all()) {
    // "vehicle" N "lock" = 1: bus N is owned.
    if (value != 1) continue;
    const SaveKeys::BusKeyRead read = SaveKeys::readVehicleLock(key);
    if (read.kind == SaveKeys::BusKey::OutOfRange) {
      if (ignoredKeys_.insert(key).second)
        engine_.log().write("autopilot: ignored save key '" + key + "': the bus number is out of range");
      continue;
    }
    if (read.kind != SaveKeys::BusKey::Bus) continue;
    if (!owned.empty()) owned += ' ';
    owned += std::to_string(read.bus);
  }
  return "unlocklevelno " + std::to_string(store_->getInt(SaveKeys::UnlockLevelNo)) + ", cash " +
         std::to_string(store_->getInt(SaveKeys::Cash)) + ", buses owned " +
         (owned.empty() ? "none" : owned);
}

void Autopilot::sayIfSaved() {
  // Only a store with a file, and only after a flush went through to the disk.
  if (store_ == nullptr || store_->file().empty() || store_->diskWrites() == lastDiskWrites_) return;
  lastDiskWrites_ = store_->diskWrites();
  std::string now = savedProgress();
  if (now == lastSaved_) return;
  lastSaved_ = std::move(now);
  say("saved: " + lastSaved_);
}

bool Autopilot::startLevelScene() {
  if (!options_.loadLevelScene || options_.fromScreens) return true;
  if (store_ != nullptr) {
    store_->setInt(SaveKeys::LevelNo, firstLevel_);
    if (options_.vehicle) store_->setInt(SaveKeys::Vehicle, *options_.vehicle);
  }
  if (!engine_.loadNow(levelSceneIndex(engine_))) {
    say("cannot load the level scene: " + engine_.lastError());
    return false;
  }
  return true;
}

int Autopilot::finish(int code) {
  apply(Controls{});
  if (store_ != nullptr) store_->flush();
  sayIfSaved();
  say("levels completed " + std::to_string(completed_) + " of " + std::to_string(levelsToPlay_) +
      ", crashes " + std::to_string(crashes_) + ", game seconds " + seconds(engine_.time().time()) +
      ", cash spent " + std::to_string(nav_.cashSpent()) + ", buses bought " +
      std::to_string(nav_.busesBought()) + ", levels failed " + std::to_string(levelsFailed_));
  return code;
}

int Autopilot::run() {
  return run([this] {
    engine_.runFrame();
    return true;
  });
}

int Autopilot::run(const std::function<bool()>& frame) {
  if (!startLevelScene()) return finish(1);
  while (!engine_.quitRequested()) {
    if (options_.maxSeconds && engine_.time().unscaledTime() + 1e-9 >= *options_.maxSeconds) {
      say("time limit reached");
      return finish(3);
    }
    decide();
    if (failed_) return finish(1);
    if (completed_ >= levelsToPlay_) return finish(levelsFailed_ > 0 ? 1 : 0);
    if (!frame()) return finish(1);
    sayIfSaved();
    afterFrame();
  }
  return finish(completed_ >= levelsToPlay_ && levelsFailed_ == 0 ? 0 : 1);
}

BusView Autopilot::viewOf(const SceneObject& bus) const {
  return BusView{bus.position(), bus.forward(), bus.up()};
}

void Autopilot::afterFrame() {
  const int steps = engine_.physicsStepsLastFrame();
  if (SceneObject* b = bus_.get(); b != nullptr && phase_ != Phase::Starting) pilot_.observe(viewOf(*b), steps);
  ++phaseFrames_;
  if (tapCooldown_ > 0) --tapCooldown_;
}

void Autopilot::apply(const Controls& c) {
  if (input_ == nullptr) return;
  auto key = [&](Key k, bool want, bool had) {
    if (want && !had) input_->pressKey(k);
    if (!want && had) input_->releaseKey(k);
  };
  key(Key::Space, c.lift, held_.lift);
  key(Key::C, c.sink, held_.sink);
  key(Key::W, c.forward, held_.forward);
  key(Key::S, c.back, held_.back);
  if (c.yaw != held_.yaw) input_->setAxis("Horizontal1", c.yaw);
  held_ = c;
}

void Autopilot::newLevel(SceneObject* bus) {
  screen_.forget();
  pilot_.setExtraHeight(0.0f);
  bestDistance_ = 1e9f;
  noHeadway_ = 0;
  bus_ = refTo(bus);
  target_ = {};
  phase_ = Phase::Starting;
  phaseFrames_ = 0;
  startFrames_ = 0;
  stopsServed_ = 0;
  boarded_ = 0;
  levelDone_ = false;
  levelStart_ = engine_.time().time();
  if (options_.fromScreens && nav_.pickedLevel() > 0) {
    level_ = nav_.pickedLevel();  // the button it tapped
  } else {
    level_ = store_ != nullptr ? store_->getInt(SaveKeys::LevelNo) : level_ + 1;
  }
  say("level " + std::to_string(level_) + ": started");
}

bool Autopilot::handleScreens() {
  // A player takes in the screen a few times a second, not every frame.
  if (lookAgainIn_ > 0) {
    --lookAgainIn_;
    return screensBusy_;
  }
  lookAgainIn_ = kLookEvery - 1;
  screensBusy_ = readScreens();
  return screensBusy_;
}

bool Autopilot::readScreens() {
  screen_.refresh();
  if (tapCooldown_ > 0) return true;
  auto tapButton = [&](const char* text) {
    if (const UiItem* b = screen_.button(text)) {
      screen_.tap(*b);
      tapCooldown_ = 2;
      return true;
    }
    return false;
  };
  if (const int ad = ads_->overlayShown(); ad != 0) {
    // A rewarded video is watched to its end, anything else closed at once.
    const double now = engine_.time().unscaledTime();
    if (ad != adSeen_) {
      adSeen_ = ad;
      adSince_ = now;
    }
    if (!ads_->topIsRewarded() || now - adSince_ >= ads_->videoSeconds() + 0.1) {
      const bool rewarded = ads_->topIsRewarded();
      ads_->closeTop();
      tapCooldown_ = 2;
      // Between levels it is no level's ad.
      const std::string where = bus_.get() != nullptr ? "level " + std::to_string(level_) : "screens";
      say(where + (rewarded ? ": watched a video" : ": closed an ad"));
    }
    return phase_ == Phase::Starting;  // the pilot flies on blind rather than drop
  }
  if (options_.fromScreens) {
    const ScreenNavigator::Screen seen = nav_.act();
    if (nav_.tapped()) tapCooldown_ = 2;
    if (countToPick_ && nav_.pickedLevel() > 0) {
      countToPick_ = false;
      levelsToPlay_ = std::max(1, nav_.levelCount() - nav_.pickedLevel() + 1) +
                      (options_.rounds - 1) * std::max(1, nav_.levelCount());
    }
    if (seen != ScreenNavigator::Screen::Other) return true;
  }
  if (screen_.shows(kFailTitle) || screen_.shows(kTimeUpTitle)) {
    if (!levelDone_) {
      levelDone_ = true;
      ++levelsFailed_;
      say("level " + std::to_string(level_) + ": failed after " +
          seconds(engine_.time().time() - levelStart_) + " s");
      // Level by level the run ends here; from the screens the level is played again.
      if (!options_.fromScreens || levelsFailed_ >= kMostFailures) failed_ = true;
    }
    if (!failed_) tapButton("MENU");
    return true;
  }
  if (screen_.shows(kCompleteTitle)) {
    if (!levelDone_) levelCompleted();
    if (completed_ < levelsToPlay_) tapButton(options_.fromScreens ? "MENU" : "NEXT");
    return true;
  }
  if (screen_.shows(kCrashTitle)) {
    // A crashed bus takes no stick: it comes back centred, whatever was held meanwhile.
    pilot_.stickCentred();
    if (tapButton("WATCH")) {
      ++crashes_;
      say("level " + std::to_string(level_) + ": crashed, watching the video to go on");
    }
    return true;
  }
  if (screen_.shows(kObjectiveTitle)) {
    tapButton("OK");
    return true;
  }
  if (screen_.shows(kPauseTitle)) {
    tapButton("RESUME");
    return true;
  }
  if (screen_.shows(kControlsTitle)) {
    tapButton("TILT");
    return true;
  }
  return false;
}

void Autopilot::levelCompleted() {
  levelDone_ = true;
  ++completed_;
  say("level " + std::to_string(level_) + ": completed in " +
      seconds(engine_.time().time() - levelStart_) + " s, cash " + screen_.cash());
  if (!options_.fromScreens) return;
  const int count = nav_.levelCount();
  if (count > 0 && level_ >= count) {
    // The end of a round: the figure a soak watches stay flat.
    const auto peak = peakMemoryKb();
    say("round " + std::to_string(round_) + " of " + std::to_string(options_.rounds) +
        ": done, peak memory " + (peak ? std::to_string(*peak) + " kB" : "unknown"));
    ++round_;
    nav_.pickNext(1);
  } else {
    nav_.pickNext(level_ + 1);
  }
}

void Autopilot::decide() {
  SceneObject* bus = screen_.bus();
  if (bus != nullptr && bus != bus_.get()) newLevel(bus);
  if (handleScreens() || bus == nullptr) {
    apply(phase_ == Phase::Starting || bus == nullptr ? Controls{} : held_);
    // Hold the bus where it is while a dialog is up: nothing moves anyway.
    return;
  }
  fly();
}

void Autopilot::fly() {
  SceneObject* bus = bus_.get();
  if (bus == nullptr) return;
  const std::string tag = "level " + std::to_string(level_) + ": ";
  switch (phase_) {
    case Phase::Starting:
      if (++startFrames_ >= kSettleFrames) {
        pilot_.reset(viewOf(*bus), engine_.time().fixedDeltaTime(), busFlightOf(*bus));
        phase_ = Phase::Flying;
        phaseFrames_ = 0;
      }
      apply(Controls{});
      return;
    case Phase::Flying:
    case Phase::Landing: {
      // Where to go is what the HUD's guide says: its arrow and its distance.
      const GuideView guide = screen_.guide(bus->position());
      if (!guide.shown) {
        // Nothing to fly to yet (the drop-off point is not open): hover where we are.
        apply(pilot_.steer(Goal::Hold, bus->position()));
        return;
      }
      const bool toPad = guide.goal == kStopGoal || guide.goal == kSchoolGoal;
      const StopView* pad = nullptr;
      std::vector<StopView> stops;
      if (toPad) {
        stops = screen_.openStops();
        float best = kPadMatch;
        for (const StopView& s : stops) {
          const float off = std::hypot(s.centre.x - guide.point.x, s.centre.z - guide.point.z);
          if (off < best) {
            best = off;
            pad = &s;
          }
        }
      }
      if ((pad != nullptr ? pad->stop : nullptr) != target_.get()) {
        bestDistance_ = 1e9f;
        noHeadway_ = 0;
        target_ = refTo(pad != nullptr ? pad->stop : nullptr);
        targetIsDropOff_ = pad != nullptr && pad->dropOff;
        waitingBefore_ = pad != nullptr ? pad->waiting : 0;
        phase_ = Phase::Flying;
      }
      // Close by, the pad is in sight (and in the landing aid): land on what is seen.
      const Vec3 aim = pad != nullptr && guide.distance <= kPadInSight ? pad->centre : guide.point;
      const float d = pilot_.distanceTo(aim);
      const float speed = std::hypot(pilot_.velocity().x, pilot_.velocity().z);
      // Something tall in the way (the building of a crash stays where it is): go over it.
      const bool atCruise = bus->position().y > FlightPilot::kCruiseHeight + pilot_.extraHeight() - 3.0f &&
                            std::fabs(pilot_.velocity().y) < 0.5f;
      if (phase_ == Phase::Flying && atCruise) {
        if (d < bestDistance_ - 1.0f) {
          bestDistance_ = d;
          noHeadway_ = 0;
        } else if (++noHeadway_ > kStuckFrames && d > 6.0f) {
          noHeadway_ = 0;
          bestDistance_ = d;
          if (pilot_.extraHeight() < kMaxExtra) {
            pilot_.setExtraHeight(pilot_.extraHeight() + kClimbStep);
            say(tag + "no headway, climbing higher");
          }
        }
      }
      if (phase_ == Phase::Flying && pad != nullptr && d < 1.0f && speed < 0.8f) {
        pilot_.setExtraHeight(0.0f);
        phase_ = Phase::Landing;
        phaseFrames_ = 0;
      }
      if (phase_ == Phase::Landing && d > 4.0f) phase_ = Phase::Flying;
      if (phase_ == Phase::Landing) {
        if (screen_.parkingBar() > 0.0f || !screen_.controlsShown()) {
          phase_ = Phase::Parked;
          phaseFrames_ = 0;
        } else if (pilot_.settled() && phaseFrames_ > kRetryLandFrames) {
          // Down, but not on all four triggers: lift off and come down again.
          phase_ = Phase::Flying;
          phaseFrames_ = 0;
        }
      }
      apply(pilot_.steer(phase_ == Phase::Landing ? Goal::Land : Goal::Travel, aim));
      return;
    }
    case Phase::Parked: {
      apply(pilot_.steer(Goal::Grounded, bus->position()));
      if (!screen_.controlsShown()) {
        if (targetIsDropOff_) {
          say(tag + "drop-off reached");
          phase_ = Phase::DropOff;
        } else {
          ++stopsServed_;
          say(tag + "stop " + std::to_string(stopsServed_) + " served");
          phase_ = Phase::Boarding;
        }
        phaseFrames_ = 0;
      } else if (screen_.parkingBar() <= 0.0f && phaseFrames_ > 40) {
        phase_ = Phase::Landing;  // the bar gave up: a trigger was left
        phaseFrames_ = 0;
      }
      return;
    }
    case Phase::Boarding: {
      apply(pilot_.steer(Goal::Grounded, bus->position()));
      SceneObject* stop = target_.get();
      const int waiting = stop != nullptr ? ScreenReader::waitingAt(*stop) : 0;
      const bool allAboard = waiting == 0;
      if ((screen_.controlsShown() && allAboard) || phaseFrames_ > kBoardingTimeout) {
        boarded_ += waitingBefore_ - waiting;
        say(tag + "passengers aboard " + std::to_string(boarded_) +
            (allAboard ? "" : " (" + std::to_string(waiting) + " left behind)"));
        say(tag + "cash " + screen_.cash());
        target_ = {};
        phase_ = Phase::Flying;
        phaseFrames_ = 0;
      }
      return;
    }
    case Phase::DropOff:
    case Phase::Finished:
      apply(pilot_.steer(Goal::Grounded, bus->position()));
      return;
  }
}

}  // namespace sky::autopilot
