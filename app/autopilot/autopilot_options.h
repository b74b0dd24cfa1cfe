#pragma once
// The autopilot's options from the skybus command line (--level, --levels, --vehicle,
// --max-seconds, --rounds). With no --level or --levels, or with --scene, it plays from the screens.
#include "app/autopilot/autopilot.h"
#include "app/cli.h"

namespace sky::autopilot {

inline AutopilotOptions optionsFrom(const app::Options& o) {
  AutopilotOptions a;
  a.level = o.level;
  a.levels = o.levels;
  a.vehicle = o.vehicle;
  a.maxSeconds = o.maxSeconds;
  a.fromScreens = (!o.level && !o.levels) || o.sceneGiven;
  a.rounds = o.rounds;
  return a;
}

}  // namespace sky::autopilot
