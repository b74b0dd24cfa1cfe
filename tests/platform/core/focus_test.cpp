// The focus as the platform tells it: only changes count, services hear it at once, scripts
// see a loss for one frame through Input, and a loss that is back before the next frame still
// counts.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace sky {
namespace {

struct FocusWorld {
  Engine engine;
  std::shared_ptr<Input> input = std::make_shared<Input>();
  int flushes = 0;
  FocusWorld() {
    engine.addService(input);
    engine.onFocusLost = [this] { ++flushes; };
  }
};

TEST(Focus, ALossIsSeenForOneFrame) {
  FocusWorld w;
  w.engine.runFrame();
  EXPECT_TRUE(w.input->hasFocus());
  EXPECT_FALSE(w.input->focusLost());
  w.engine.setFocus(false);
  EXPECT_EQ(w.flushes, 1);
  EXPECT_FALSE(w.engine.focused());
  EXPECT_FALSE(w.input->focusLost()) << "scripts see it in the next frame, not between frames";
  w.engine.runFrame();
  EXPECT_TRUE(w.input->focusLost());
  EXPECT_FALSE(w.input->hasFocus());
  w.engine.runFrame();
  EXPECT_FALSE(w.input->focusLost());
  // Repeats without a change are nothing.
  w.engine.setFocus(false);
  w.engine.runFrame();
  EXPECT_FALSE(w.input->focusLost());
  EXPECT_EQ(w.flushes, 1);
  w.engine.setFocus(true);
  w.engine.setFocus(true);
  w.engine.runFrame();
  EXPECT_TRUE(w.input->hasFocus());
  EXPECT_FALSE(w.input->focusLost());
  EXPECT_EQ(w.flushes, 1);
}

TEST(Focus, LostAndBackBetweenTwoFramesStillCounts) {
  FocusWorld w;
  w.engine.runFrame();
  w.engine.setFocus(false);
  w.engine.setFocus(true);
  w.engine.runFrame();
  EXPECT_TRUE(w.input->focusLost());
  EXPECT_TRUE(w.input->hasFocus());
  EXPECT_EQ(w.flushes, 1);
}

TEST(Focus, TheBackTakerNeverTakesIt) {
  FocusWorld w;
  int asked = 0;
  w.input->setBackTaker([&] { ++asked; return true; });
  w.engine.runFrame();
  w.engine.setFocus(false);
  w.engine.runFrame();
  EXPECT_TRUE(w.input->focusLost());
  EXPECT_FALSE(w.input->backDown());
  EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace sky
