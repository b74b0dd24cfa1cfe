// The component lifecycle and the frame order that every script relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/engine.h"

using namespace sky;

namespace {

// Null outside a running test. An Engine local to a test body is gone before TearDown clears this,
// so whatever its recorders note on the way out still lands in a live vector.
std::vector<std::string>* gTrace = nullptr;

struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string n = "r") : id(std::move(n)) {}
  // Appends the id and the event as one string: component "a" in onCreate gives "a.create".
  void note(const char* what) const {
    if (gTrace) gTrace->push_back(id + "." + what);
  }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onFirstFrame() override { note("first"); }
  void onFrame() override { note("frame"); }
  void onPhysicsStep() override { note("physics"); }
  void onAfterFrame() override { note("after"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override { gTrace = &trace; }
  void TearDown() override { gTrace = nullptr; }
  // Returns what was noted since the last call and empties the trace, so each expectation covers
  // just the steps between two calls. Called without using the result, it drops the set-up noise.
  std::vector<std::string> take() {
    auto t = trace;
    trace.clear();
    return t;
  }
  std::vector<std::string> trace;
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, TreeIsBuiltBeforeAnyCreateRuns) {
  Engine e;
  auto root = SceneObject::make("root");
  root->addComponent<Recorder>("a");
  auto* child = root->addChild(SceneObject::make("child"));
  child->addComponent<Recorder>("b");
  root->addComponent<Recorder>("c");
  EXPECT_TRUE(trace.empty());
  // Nothing ran while the tree stood outside a scene; add is what starts the callbacks. "c" was
  // attached after "b" but sits on the root, so it comes first. Each component is enabled right
  // after its own create, before the next one is created.
  e.scene().add(root);
  // Objects in tree order, components in their order on the object.
  EXPECT_EQ(take(), (V{"a.create", "a.enable", "c.create", "c.enable", "b.create", "b.enable"}));
}

TEST_F(Lifecycle, FrameOrderWithPhysicsSteps) {
  EngineConfig cfg;
  // With both steps at 0.02 s a frame holds exactly one physics step, so the whole order can be
  // compared. onFirstFrame comes once, ahead of that first step.
  cfg.frameDt = 0.02f;
  cfg.fixedDt = 0.02f;
  Engine e(cfg);
  auto* o = e.scene().create("o");
  o->addComponent<Recorder>("a");
  take();
  e.runFrame();
  EXPECT_EQ(take(), (V{"a.first", "a.physics", "a.frame", "a.after"}));
  e.runFrame();
  EXPECT_EQ(take(), (V{"a.physics", "a.frame", "a.after"}));
}

TEST_F(Lifecycle, PhysicsStepsFollowTheAccumulatorAndStopAtTimeScaleZero) {
  EngineConfig cfg;
  cfg.frameDt = 0.05f;
  cfg.fixedDt = 0.02f;
  Engine e(cfg);
  auto* o = e.scene().create("o");
  o->addComponent<Recorder>("a");
  take();
  e.runFrame();  // 0.05 -> two steps, 0.01 left
  e.runFrame();  // 0.06 -> three steps
  auto t = take();
  EXPECT_EQ(std::count(t.begin(), t.end(), "a.physics"), 5);
  // Scale zero adds no time for physics, yet onFrame still runs in each of the ten frames.
  e.time().setTimeScale(0.0f);
  e.runFrames(10);
  t = take();
  EXPECT_EQ(std::count(t.begin(), t.end(), "a.physics"), 0);
  EXPECT_EQ(std::count(t.begin(), t.end(), "a.frame"), 10);
}

// A tiny fixed step or a huge TimeScale must not make one frame run without end.
TEST_F(Lifecycle, OneFrameRunsAtMostTheCappedNumberOfPhysicsSteps) {
  struct Case { float fixedDt; float timeScale; int want; };
  // By plain division the first case asks for 0.25 / 0.0001 = 2500 steps and the third for 12.5
  // million, so the cap decides. The last uses 0.24 s in twelve steps and leaves 0.01 s.
  const Case cases[] = {
      {1e-4f, 1.0f, kMaxPhysicsSteps},  // the smallest step the command line takes
      {1e-9f, 1.0f, kMaxPhysicsSteps},
      {0.02f, 1e6f, kMaxPhysicsSteps},
      {0.02f, 1.0f, 12},  // 0.25 s: twelve whole steps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixedDt);
    EngineConfig cfg;
    cfg.frameDt = 0.25f;
    cfg.fixedDt = c.fixedDt;
    Engine e(cfg);
    e.time().setTimeScale(c.timeScale);
    e.scene().create("o")->addComponent<Recorder>("a");
    take();
    e.runFrame();
    auto t = take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "a.physics"), c.want);
    // The time left over is less than one step, so the next frame is capped the same way.
    e.runFrame();
    // A bound and not an exact count: in the uncapped case the 0.01 s left over joins the next
    // 0.25 s, which makes about thirteen steps instead of twelve.
    t = take();
    EXPECT_LE(std::count(t.begin(), t.end(), "a.physics"), kMaxPhysicsSteps);
  }
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotEnabled) {
  Engine e;
  auto root = SceneObject::make("root");
  auto* r = root->addComponent<Recorder>("a");
  // The flag holds back onEnable and the frame callbacks but not onCreate. onEnable then runs
  // inside setEnabled(true), while onFirstFrame waits for the next frame, however many frames
  // passed before.
  r->setEnabled(false);
  e.scene().add(root);
  EXPECT_EQ(take(), (V{"a.create"}));
  e.runFrame();
  EXPECT_TRUE(take().empty());
  r->setEnabled(true);
  EXPECT_EQ(take(), (V{"a.enable"}));
  e.runFrame();
  EXPECT_EQ(take().front(), "a.first");
}

TEST_F(Lifecycle, InactiveParentHoldsBackCreateUntilActivated) {
  Engine e;
  auto root = SceneObject::make("root");
  root->setActive(false);
  // The child is active itself; its inactive parent alone holds back its create. Later switches of
  // the parent reach the child inside setActive, with no frame needed between them.
  root->addChild(SceneObject::make("c"))->addComponent<Recorder>("b");
  auto* rootRaw = e.scene().add(root);
  EXPECT_TRUE(take().empty());
  rootRaw->setActive(true);
  EXPECT_EQ(take(), (V{"b.create", "b.enable"}));
  rootRaw->setActive(false);
  EXPECT_EQ(take(), (V{"b.disable"}));
  rootRaw->setActive(true);
  EXPECT_EQ(take(), (V{"b.enable"}));  // created once only
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Engine e;
  auto* o = e.scene().create("o");
  auto* r = o->addComponent<Recorder>("a");
  // These references do not keep their targets alive: they turn false once the frame that carries
  // out the destroy has ended. The raw pointers o and r must not be used after that frame.
  Ref<Recorder> ref = refTo(r);
  Ref<SceneObject> objRef = refTo(o);
  e.runFrame();
  take();
  o->destroy();
  EXPECT_TRUE(objRef);  // still there until the frame ends
  EXPECT_EQ(e.scene().find("o"), nullptr);  // but no longer found
  e.runFrame();
  // Marked objects get no callback but onDisable and onDestroy.
  EXPECT_EQ(take(), (V{"a.disable", "a.destroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(objRef);
}

TEST_F(Lifecycle, ComponentsAddedDuringAFrameStartNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void onFrame() override {
      // Without this guard each frame would spawn one more "late" object and the second trace
      // would hold extra creates.
      if (done) return;
      done = true;
      object().scene()->create("late")->addComponent<Recorder>("late");
    }
  };
  Engine e;
  e.scene().create("s")->addComponent<Spawner>();
  e.runFrame();
  // create and enable run inside the spawning call, in the middle of the frame. The frame
  // callbacks, onFirstFrame included, wait for the next one.
  EXPECT_EQ(take(), (V{"late.create", "late.enable"}));
  e.runFrame();
  auto t = take();
  // How many physics steps fall into this frame depends on the default time steps, which are not
  // the point here, so they are taken out before the order is compared.
  std::erase(t, "late.physics");
  EXPECT_EQ(t, (V{"late.first", "late.frame", "late.after"}));
}

TEST_F(Lifecycle, ChildLookupsSeeInactiveChildrenGlobalLookupsDoNot) {
  Engine e;
  auto* p = e.scene().create("p");
  auto* c = e.scene().create("hidden", p);
  c->setTag("door");
  c->setActive(false);
  EXPECT_EQ(p->findChild("hidden"), c);
  EXPECT_EQ(p->child(0), c);
  // An index past the last child gives null.
  EXPECT_EQ(p->child(5), nullptr);
  EXPECT_EQ(e.scene().find("hidden"), nullptr);
  EXPECT_EQ(e.scene().findWithTag("door"), nullptr);
  c->setActive(true);
  EXPECT_EQ(e.scene().find("hidden"), c);
  EXPECT_EQ(e.scene().findWithTag("door"), c);
}

TEST_F(Lifecycle, DetachKeepsWorldPosition) {
  Engine e;
  auto* p = e.scene().create("p");
  p->setLocalPosition({10, 0, 0});
  p->setLocalEulerAngles({0, 90, 0});
  auto* c = e.scene().create("c", p);
  c->setLocalPosition({0, 0, 5});
  // Taken while still attached: the parent at x = 10 plus the local 5, turned from z to x, gives
  // 15. Detaching must leave this world position as it is, though the parent's move and turn no
  // longer apply.
  const Vec3 before = c->position();
  EXPECT_NEAR(before.x, 15.0f, 1e-4f);  // yaw 90 turns forward (z) to right (x)
  c->setParent(nullptr);
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(p->childCount(), 0u);
  EXPECT_NEAR(c->position().x, before.x, 1e-4f);
  EXPECT_NEAR(c->position().z, before.z, 1e-4f);
  // A detached object joins the scene's roots at the end of the list.
  EXPECT_EQ(e.scene().roots().back().get(), c);
}

TEST_F(Lifecycle, PathsWithRepeatedNames) {
  Engine e;
  auto* a = e.scene().create("A");
  e.scene().create("B", a);
  auto* b1 = e.scene().create("B", a);
  auto* c = e.scene().create("C", b1);
  // The number after '#' counts siblings of the same name from zero, so "B#1" is the second B and
  // "B#2" is past the end. pathOf writes the number for the second B, since a bare "B" would lead
  // back to the first.
  EXPECT_EQ(e.scene().findPath("A/B#1/C"), c);
  EXPECT_EQ(e.scene().pathOf(c), "A/B#1/C");
  EXPECT_EQ(e.scene().findPath("A/B#2"), nullptr);
  EXPECT_EQ(e.scene().findPath("A/X"), nullptr);
}

}  // namespace
