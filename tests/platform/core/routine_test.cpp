// DelayedRoutine semantics: first step at once, game-time waits, next-frame waits at
// TimeScale 0, start order, stopping from inside, deactivation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"

using namespace sky;

namespace {

struct Host : Component {
  std::vector<std::string> trace;

  // The id is taken by value because a coroutine keeps its parameters in its own frame. A
  // reference to the caller's temporary string would dangle once the first wait suspends.
  DelayedRoutine waiter(std::string id, float seconds) {
    trace.push_back(id + ".begin");
    co_await wait(seconds);
    trace.push_back(id + ".end@" + std::to_string(time().frameCount()));
  }
  // Suspends after each entry, the last included, so n entries need one more resume before the
  // routine ends.
  DelayedRoutine ticker(std::string id, int n) {
    for (int i = 0; i < n; ++i) {
      trace.push_back(id + std::to_string(i));
      co_await nextFrame();
    }
  }
  DelayedRoutine stopper() {
    trace.push_back("stopper.begin");
    co_await nextFrame();
    stopAllRoutines();
    trace.push_back("stopper.after-stop");  // runs to the next suspension
    co_await nextFrame();
    trace.push_back("stopper.never");
  }
  DelayedRoutine outer() {
    trace.push_back("outer.begin");
    startRoutine(waiter("inner", 0.0f));
    trace.push_back("outer.after-start");
    // With no co_await in the body, this statement is what makes the function a coroutine.
    co_return;
  }
};

EngineConfig fixedConfig() {
  EngineConfig c;
  c.frameDt = 0.1f;
  c.fixedDt = 0.1f;
  return c;
}

TEST(Routine, FirstStepRunsAtOnceAndWaitsInGameTime) {
  Engine e(fixedConfig());
  auto* h = e.scene().create("h")->addComponent<Host>();
  e.runFrame();  // frame 1
  h->startRoutine(h->waiter("w", 0.25f));
  EXPECT_EQ(h->trace, (std::vector<std::string>{"w.begin"}));
  e.runFrames(2);  // 0.2 s later: not yet
  EXPECT_EQ(h->trace.size(), 1u);
  e.runFrame();  // frame 4: 0.3 s >= 0.25 s
  EXPECT_EQ(h->trace.back(), "w.end@4");
}

TEST(Routine, ZeroWaitResumesNextFrameNotTheSameFrame) {
  Engine e(fixedConfig());
  auto* h = e.scene().create("h")->addComponent<Host>();
  e.runFrame();
  h->startRoutine(h->waiter("w", 0.0f));
  e.runFrame();
  // The routine starts after frame 1 has run, so a wait of zero ends in frame 2.
  EXPECT_EQ(h->trace.back(), "w.end@2");
}

TEST(Routine, NextFrameResumesAtTimeScaleZeroButWaitsDoNot) {
  Engine e(fixedConfig());
  auto* h = e.scene().create("h")->addComponent<Host>();
  e.time().setTimeScale(0.0f);
  h->startRoutine(h->ticker("t", 3));
  h->startRoutine(h->waiter("w", 0.01f));
  e.runFrames(5);
  // The first two entries come from the starts, t1 and t2 from frames 1 and 2, and frame 3 lets
  // the ticker finish. Game time stands still at scale 0, so even 0.01 s never passes and no end
  // entry appears.
  EXPECT_EQ(h->trace, (std::vector<std::string>{"t0", "w.begin", "t1", "t2"}));
}

TEST(Routine, ResumeInStartOrder) {
  Engine e(fixedConfig());
  auto* h = e.scene().create("h")->addComponent<Host>();
  h->startRoutine(h->ticker("a", 2));
  h->startRoutine(h->ticker("b", 2));
  e.runFrame();
  // One frame is enough: a0 and b0 are written by the starts, a1 and b1 by the single resume of
  // each.
  EXPECT_EQ(h->trace, (std::vector<std::string>{"a0", "b0", "a1", "b1"}));
}

TEST(Routine, StopFromInsideTakesEffectAtNextSuspension) {
  Engine e(fixedConfig());
  auto* h = e.scene().create("h")->addComponent<Host>();
  h->startRoutine(h->ticker("t", 10));
  h->startRoutine(h->stopper());
  e.runFrames(3);
  // In frame 1 the ticker, started first, writes t1 before the stopper resumes and ends both. The
  // other two frames add nothing, though the ticker had eight entries left.
  EXPECT_EQ(h->trace,
            (std::vector<std::string>{"t0", "stopper.begin", "t1", "stopper.after-stop"}));
  EXPECT_EQ(e.routines().liveCount(), 0u);
}

TEST(Routine, NestedStartRunsFirstStepImmediately) {
  Engine e(fixedConfig());
  auto* h = e.scene().create("h")->addComponent<Host>();
  h->startRoutine(h->outer());
  // No frame has run, so all of this happens inside the one start call. The inner wait of zero
  // still suspends, which is why no inner end is listed.
  EXPECT_EQ(h->trace,
            (std::vector<std::string>{"outer.begin", "inner.begin", "outer.after-start"}));
}

TEST(Routine, DeactivationEndsRoutinesAndInactiveHostRefuses) {
  Engine e(fixedConfig());
  auto* o = e.scene().create("h");
  auto* h = o->addComponent<Host>();
  h->startRoutine(h->ticker("t", 10));
  // Off and on again with no frame between: the routines must end at the switch itself, not at a
  // later check that would find the object active.
  o->setActive(false);
  o->setActive(true);
  e.runFrames(3);
  EXPECT_EQ(h->trace, (std::vector<std::string>{"t0"}));  // they do not come back
  o->setActive(false);
  EXPECT_FALSE(h->startRoutine(h->ticker("x", 1)));
  EXPECT_TRUE(e.log().contains("Coroutine couldn't be started because the game object 'h' is inactive!"));
}

TEST(Routine, DestroyedOwnerNeverResumes) {
  Engine e(fixedConfig());
  auto* o = e.scene().create("h");
  auto* h = o->addComponent<Host>();
  // The wait of 0.05 s is shorter than one 0.1 s frame, so the routine would be due in the first
  // frame if its owner still lived.
  h->startRoutine(h->waiter("w", 0.05f));
  o->destroy();
  e.runFrames(3);
  EXPECT_EQ(e.routines().liveCount(), 0u);
}

}  // namespace
