#include "platform/look/pop_in.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace sky {
namespace {

struct Case {
  float from, seconds, elapsed, expected;
};

TEST(PopIn, GrowsFromItsStartToFullSizeEasedOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {0.9f, 0.15f, 0.0f, 0.9f},      // shows at the start size
      {0.9f, 0.15f, 0.075f, 0.975f},  // half the time, three quarters of the way (eased out)
      {0.9f, 0.15f, 0.15f, 1.0f},     // done on time
      {0.9f, 0.15f, 5.0f, 1.0f},      // and stays done
      {0.5f, 0.0f, 0.0f, 1.0f},       // no time to grow: full size at once
      {nan, 0.15f, 0.0f, 1.0f},       // a start that is not a number: full size
      {-3.0f, 0.15f, 0.0f, 0.0f},     // a start below nothing grows from nothing
      {0.9f, nan, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    PopIn p;
    p.from = c.from;
    p.seconds = c.seconds;
    EXPECT_NEAR(p.scaleAt(c.elapsed), c.expected, 1e-6f) << c.from << " " << c.seconds << " " << c.elapsed;
  }
}

TEST(PopIn, EachShowingGrowsAgainOnTheUnscaledClockAboutTheAuthoredScale) {
  EngineConfig cfg;
  cfg.frameDt = 0.05f;
  Engine engine(cfg);
  SceneObject* dialog = engine.scene().create("Dialog");
  SceneObject* panel = engine.scene().create("Panel", dialog);
  panel->setLocalScale({2.0f, 2.0f, 1.0f});
  dialog->setActive(false);
  panel->addComponent<PopIn>();
  engine.runFrame();
  EXPECT_EQ(panel->localScale(), Vec3(2.0f, 2.0f, 1.0f));  // hidden: untouched

  engine.time().setTimeScale(0.0f);  // a paused game's dialog still pops in
  dialog->setActive(true);
  EXPECT_NEAR(panel->localScale().x, 1.8f, 1e-6f);
  EXPECT_FLOAT_EQ(panel->localScale().z, 1.0f);
  engine.runFrame();
  const float grown = panel->localScale().x;
  EXPECT_GT(grown, 1.8f);
  EXPECT_LT(grown, 2.0f);
  engine.runFrames(3);  // 0.2 s in all
  EXPECT_EQ(panel->localScale(), Vec3(2.0f, 2.0f, 1.0f));

  dialog->setActive(false);
  dialog->setActive(true);
  EXPECT_NEAR(panel->localScale().x, 1.8f, 1e-6f);  // shown again: grows again
}

}  // namespace
}  // namespace sky
