/*
 * Runs a crossroad's lights from a fixed table of phases. onFirstFrame starts StartSignal, which
 * sets the lamps of every group for a phase, waits that phase's delay, and starts itself again
 * after the last one.
 */
#include "game/traffic/chowk_signal_manager.h"

#include <array>

#include "platform/core/scene_object.h"

namespace sky {

namespace {
using L = ChowkSignalManager::Light;
// One step of the cycle: the light of each group, indexed by child order, and which of the three
// delays holds it.
struct Phase {
  std::array<L, 4> groups;
  int delay;  // 0 green, 1 yellow, 2 red (the green of groups 1 and 3)
};
constexpr int kGreen = 0, kYellow = 1, kRed = 2;

// The fourth column is filler: only groups 0 to 2 are shown, so a fourth child is left as it is.
// With delays of 10 green, 3 yellow and 8 red, a cycle takes 2 * 10 + 3 * 3 + 8 = 37.
constexpr std::array<Phase, 6> kThreeWay{{
    {{L::Green, L::Red, L::Red, L::Red}, kGreen},
    {{L::Yellow, L::Yellow, L::Red, L::Red}, kYellow},
    {{L::Red, L::Green, L::Red, L::Red}, kRed},
    {{L::Red, L::Yellow, L::Yellow, L::Red}, kYellow},
    {{L::Red, L::Red, L::Green, L::Red}, kGreen},
    {{L::Yellow, L::Red, L::Yellow, L::Red}, kYellow},
}};

// Yellow shows on both the group losing green and the one about to get it; the last phase leads
// back to group 0 in the first.
constexpr std::array<Phase, 8> kFourWay{{
    {{L::Green, L::Red, L::Red, L::Red}, kGreen},
    {{L::Yellow, L::Yellow, L::Red, L::Red}, kYellow},
    {{L::Red, L::Green, L::Red, L::Red}, kRed},
    {{L::Red, L::Yellow, L::Yellow, L::Red}, kYellow},
    {{L::Red, L::Red, L::Green, L::Red}, kGreen},
    {{L::Red, L::Red, L::Yellow, L::Yellow}, kYellow},
    {{L::Red, L::Red, L::Red, L::Green}, kRed},
    {{L::Yellow, L::Red, L::Red, L::Yellow}, kYellow},
}};
}  // namespace

void ChowkSignalManager::onFirstFrame() { startRoutine(StartSignal()); }

void ChowkSignalManager::show(int group, Light light) {
  SceneObject* g = object().child(static_cast<size_t>(group));
  if (g == nullptr) return;
  for (int lamp = 0; lamp < 3; ++lamp) {
    if (SceneObject* l = g->child(static_cast<size_t>(lamp))) {
      // The Light value doubles as the lamp's child index, so a group's children must stand in the
      // order red, yellow, green.
      l->setActive(lamp == static_cast<int>(light));
    }
  }
}

DelayedRoutine ChowkSignalManager::StartSignal() {
  // The type is read once per cycle, so a change takes effect at the next one.
  const bool threeWay = signalChowkType == 3;
  const int groups = threeWay ? 3 : 4;
  const Phase* phases = threeWay ? kThreeWay.data() : kFourWay.data();
  const size_t count = threeWay ? kThreeWay.size() : kFourWay.size();
  for (size_t p = 0; p < count; ++p) {
    for (int g = 0; g < groups; ++g) show(g, phases[p].groups[static_cast<size_t>(g)]);
    const float delay = phases[p].delay == kGreen    ? greenLightDelay
                        : phases[p].delay == kYellow ? YellowLightDelay
                                                     : RedLightDelay;
    co_await wait(delay);
  }
  // The fresh cycle shows its first phase in this same frame: no gap between cycles.
  startRoutine(StartSignal());
}

}  // namespace sky
