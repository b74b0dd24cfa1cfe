// Crossroad light cycles: the phase tables, cycle lengths, and a four-approach crossroad left
// at the three-approach type.
#include <gtest/gtest.h>

#include <string>

#include "game/traffic/chowk_signal_manager.h"
#include "platform/core/engine.h"

using namespace sky;


namespace {

struct Crossroad {
  Engine engine;
  ChowkSignalManager* manager = nullptr;
  SceneObject* root = nullptr;

  explicit Crossroad(int groups, int type) : engine(config()) {
    root = engine.scene().create("chowk");
    for (int g = 0; g < groups; ++g) {
      auto* group = engine.scene().create("group" + std::to_string(g), root);
      for (const char* lamp : {"red", "yellow", "green"}) engine.scene().create(lamp, group);
    }
    manager = root->addComponent<ChowkSignalManager>();
    manager->signalChowkType = type;
    manager->greenLightDelay = 10.0f;
    manager->YellowLightDelay = 2.0f;
    manager->RedLightDelay = 6.0f;
  }
  static EngineConfig config() {
    EngineConfig c;
    c.frameDt = 0.25f;  // exact in binary: phase boundaries fall on frames
    c.fixedDt = 0.25f;
    return c;
  }
  // "G", "Y", "R" per group, "?" when not exactly one lamp is lit.
  std::string lights() {
    std::string s;
    for (size_t g = 0; g < root->childCount(); ++g) {
      SceneObject* grp = root->child(g);
      const bool r = grp->child(0)->active(), y = grp->child(1)->active(),
                 gr = grp->child(2)->active();
      s += (r + y + gr != 1) ? '?' : r ? 'R' : y ? 'Y' : 'G';
    }
    return s;
  }
  void advance(double seconds) {
    const int frames = static_cast<int>(seconds / 0.25 + 0.5);
    engine.runFrames(frames);
  }
};

TEST(ChowkSignal, ThreeApproachCycle) {
  Crossroad c(3, 3);
  c.engine.runFrame();  // first frame: phase 1 shows at once
  // Phase, and the seconds it lasts with green 10, yellow 2, red 6: a 32 s cycle.
  const std::pair<const char*, double> phases[] = {
      {"GRR", 10}, {"YYR", 2}, {"RGR", 6}, {"RYY", 2}, {"RRG", 10}, {"YRY", 2}, {"GRR", 10}};
  for (const auto& [lights, seconds] : phases) {
    EXPECT_EQ(c.lights(), lights);
    c.advance(seconds);
  }
}

TEST(ChowkSignal, FourApproachCycle) {
  Crossroad c(4, 4);
  c.engine.runFrame();
  const std::pair<const char*, double> phases[] = {
      {"GRRR", 10}, {"YYRR", 2}, {"RGRR", 6}, {"RYYR", 2}, {"RRGR", 10},
      {"RRYY", 2},  {"RRRG", 6}, {"YRRY", 2}, {"GRRR", 10}};
  for (const auto& [lights, seconds] : phases) {
    EXPECT_EQ(c.lights(), lights);
    c.advance(seconds);
  }
}

TEST(ChowkSignal, FourApproachCrossroadLeftAtTypeThreeNeverTouchesGroupThree) {
  Crossroad c(4, 3);
  SceneObject* g3 = c.root->child(3);
  g3->child(0)->setActive(false);
  g3->child(1)->setActive(true);
  g3->child(2)->setActive(false);
  for (int i = 0; i < 200; ++i) {
    c.engine.runFrame();
    ASSERT_TRUE(g3->child(1)->active() && !g3->child(0)->active() &&
                !g3->child(2)->active());
  }
}

TEST(ChowkSignal, LightsStandStillAtTimeScaleZero) {
  Crossroad c(3, 3);
  c.engine.runFrame();
  c.engine.time().setTimeScale(0.0f);
  c.advance(60);
  EXPECT_EQ(c.lights(), "GRR");
}

}  // namespace
