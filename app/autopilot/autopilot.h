#pragma once
// The autopilot: a bot that plays the game as a person would. It only feeds Input (keys and the
// yaw stick) and taps what is on screen through the UI layer, and it only reads what a player
// sees. Per level: close the objective, climb over the roofs, fly where the HUD's guide points
// (its arrow and distance), land on the pad it leads to once that is in sight, wait for its
// three passengers, follow the guide to the drop-off point, park, and tap next level on the
// completion dialog. Full-screen ads get closed; after a crash it takes the video offer.
// From the screens (fromScreens) it starts wherever the game stands, goes through consent,
// menu, level selection, showroom and loading as a new player does (ScreenNavigator), and
// leaves each completed level through the main menu button; a failed level is played again.
//
// With rounds > 1 (from the screens) it goes on after the last level from level 1 through the
// level selection, and says the process's peak memory at the end of each round.
//
// One progress line per event and a summary line go to `out`. After a frame whose store flush
// reached the disk and changed the progress it says "saved: ..." (the level unlocked, the cash
// and the buses owned), so a harness that kills the process knows what must have survived.
// Exit codes: 0 every level completed and none failed, 1 a level failed, 3 the time limit
// (unscaled seconds) ran out.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "app/autopilot/ad_screen.h"
#include "app/autopilot/flight_pilot.h"
#include "app/autopilot/screen_navigator.h"
#include "app/autopilot/screen_reader.h"
#include "platform/core/engine.h"

namespace sky {
class Input;
class PreferenceStore;
}  // namespace sky

namespace sky::autopilot {

struct AutopilotOptions {
  std::optional<int> level;                     // --level N
  std::optional<std::pair<int, int>> levels;    // --levels A-B
  std::optional<int> vehicle;                   // --vehicle I
  std::optional<double> maxSeconds;             // unscaled seconds
  bool loadLevelScene = true;  // false: play the scene that is loaded already
  // Play from the screens the game shows now (the start-up scene, say) instead of loading the
  // level scene; --levels A-B then stops after B - A + 1 completed levels.
  bool fromScreens = false;
  int rounds = 1;  // from the screens: play the whole grid this often
};

class Autopilot {
 public:
  // Build it before the engine runs its first frame: it keeps count of the physics steps.
  Autopilot(Engine& engine, AutopilotOptions options, std::ostream& out);
  ~Autopilot();

  // Writes the chosen level and bus, loads the level scene and plays; returns the exit code.
  int run();
  // The same with another way to run one engine frame (a window's pump, step and present);
  // the frame returns false to stop (the window closed), which ends the run with exit 1.
  int run(const std::function<bool()>& frame);
  // With --level / --levels: writes the first level (and bus) and loads the level scene, as
  // run() does first; a replay of the autopilot's run calls it to start the same way.
  bool startLevelScene();

  int completed() const { return completed_; }
  int crashes() const { return crashes_; }
  int levelsFailed() const { return levelsFailed_; }
  int cashSpent() const { return nav_.cashSpent(); }
  int busesBought() const { return nav_.busesBought(); }

 private:
  enum class Phase { Starting, Flying, Landing, Parked, Boarding, DropOff, Finished };

  // One decision before a frame: dialogs and ads first, then the flight controls.
  void decide();
  bool handleScreens();
  bool readScreens();
  void fly();
  void afterFrame();
  void apply(const Controls& c);
  void newLevel(SceneObject* bus);
  void say(const std::string& line);
  int finish(int code);
  void levelCompleted();
  // The progress as the store holds it; said again whenever a flush has put a new one on disk.
  std::string savedProgress();
  void sayIfSaved();
  BusView viewOf(const SceneObject& bus) const;

  Engine& engine_;
  AutopilotOptions options_;
  std::ostream& out_;
  Input* input_ = nullptr;
  PreferenceStore* store_ = nullptr;
  std::set<std::string, std::less<>> ignoredKeys_;  // said once each in the log
  ScreenReader screen_;
  std::unique_ptr<AdScreen> ads_;
  FlightPilot pilot_;
  ScreenNavigator nav_;

  int firstLevel_ = 1;
  int levelsToPlay_ = 1;
  int level_ = 0;         // the level being played
  int completed_ = 0;
  int crashes_ = 0;
  bool failed_ = false;   // the run ends: a level failed (or failed too often)
  int levelsFailed_ = 0;
  bool countToPick_ = false;  // the number of levels to play is read off the grid
  bool levelDone_ = false;
  double levelStart_ = 0.0;

  Phase phase_ = Phase::Starting;
  Ref<SceneObject> bus_;
  Ref<SceneObject> target_;
  bool targetIsDropOff_ = false;
  int stopsServed_ = 0;
  int boarded_ = 0;
  int waitingBefore_ = 0;
  int phaseFrames_ = 0;
  float bestDistance_ = 1e9f;  // nearest the bus came to the target on this leg
  int noHeadway_ = 0;
  int startFrames_ = 0;
  int tapCooldown_ = 0;   // looks to skip after a tap, so it lands before the next
  int lookAgainIn_ = 0;
  bool screensBusy_ = false;
  int adSeen_ = 0;        // the overlay being watched, and since when
  double adSince_ = 0.0;
  Controls held_;
  int round_ = 1;
  std::string lastSaved_;
  uint64_t lastDiskWrites_ = 0;
};

}  // namespace sky::autopilot
