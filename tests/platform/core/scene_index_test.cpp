// The scene's indexes (objects by tag, components by kind, the per-callback call lists) answer
// exactly as a walk of the whole tree would: active objects only, in tree order, first found.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/core/engine.h"

using namespace sky;

namespace {

struct Marker : Component {};
struct SubMarker : Marker {};

std::vector<SceneObject*> walkWithTag(const Scene& s, const std::string& tag) {
  std::vector<SceneObject*> out;
  for (SceneObject* o : s.activeObjects()) {
    if (o->tag() == tag) out.push_back(o);
  }
  return out;
}

TEST(SceneIndex, FirstFoundIsTheFirstInTreeOrderNotTheFirstToJoin) {
  Engine e;
  Scene& s = e.scene();
  auto* a = s.create("A");
  auto* b = s.create("B");
  b->setTag("door");
  auto* deep = s.create("deep", s.create("child", a));
  deep->setTag("door");  // joins later, but comes first in a walk
  EXPECT_EQ(s.findWithTag("door"), deep);
  EXPECT_EQ(s.findAllWithTag("door"), (std::vector<SceneObject*>{deep, b}));
  b->setParent(nullptr);  // already a root: nothing moves
  a->setParent(b);        // A's subtree now follows B
  EXPECT_EQ(s.findWithTag("door"), b);
  EXPECT_EQ(s.findAllWithTag("door"), (std::vector<SceneObject*>{b, deep}));
}

// The indexes sort by this order; a sort given "a before a" may run past the end of its range
// (the web build's library does), so it must be a strict order.
TEST(SceneIndex, TreeOrderIsStrict) {
  Engine e;
  Scene& s = e.scene();
  auto* a = s.create("A");
  auto* b = s.create("B", a);
  std::vector<Component*> cs{a->addComponent<Marker>(), a->addComponent<SubMarker>(), b->addComponent<Marker>()};
  (void)s.indexedComponentsOf<Marker>();  // numbers the tree
  for (Component* x : cs) {
    EXPECT_FALSE(s.treeBefore(x, x));
    for (Component* y : cs) {
      if (x != y) {
        EXPECT_NE(s.treeBefore(x, y), s.treeBefore(y, x));
      }
    }
  }
  EXPECT_TRUE(s.treeBefore(cs[0], cs[1]));  // two on one object: in the order they were added
  EXPECT_TRUE(s.treeBefore(cs[1], cs[2]));  // the parent's before the child's
}

TEST(SceneIndex, OnlyActiveObjectsAreFound) {
  Engine e;
  Scene& s = e.scene();
  auto* parent = s.create("stops");
  auto* first = s.create("first", parent);
  auto* second = s.create("second");
  first->setTag("Player");
  second->setTag("Player");
  first->addComponent<Marker>();
  second->addComponent<Marker>();
  parent->setActive(false);  // hides the child with it
  EXPECT_EQ(s.findWithTag("Player"), second);
  EXPECT_EQ(s.indexedComponentsOf<Marker>().size(), 1u);
  parent->setActive(true);
  EXPECT_EQ(s.findWithTag("Player"), first);
  EXPECT_EQ(s.indexedComponentsOf<Marker>().size(), 2u);
  first->destroy();  // gone from the look-ups at once, from the scene at the end of the frame
  EXPECT_EQ(s.findWithTag("Player"), second);
  s.create("late", first)->setTag("Player");  // below a doomed object: hidden with it
  EXPECT_EQ(s.findAllWithTag("Player"), std::vector<SceneObject*>{second});
  e.runFrame();
  EXPECT_EQ(s.findAllWithTag("Player"), std::vector<SceneObject*>{second});
  EXPECT_EQ(s.indexedComponentsOf<Marker>(), std::vector<Marker*>{second->getComponent<Marker>()});
}

TEST(SceneIndex, TagChangesAndSceneLoadsKeepTheIndexTrue) {
  Engine e;
  Scene& s = e.scene();
  auto* bus = s.create("bus");
  bus->setTag("Untagged");
  EXPECT_EQ(s.findWithTag("Player"), nullptr);
  bus->setTag("Player");
  EXPECT_EQ(s.findWithTag("Player"), bus);
  EXPECT_EQ(s.findWithTag("Untagged"), nullptr);
  // A tree built outside the scene is indexed when it joins; the old scene leaves with a load.
  auto root = SceneObject::make("level");
  auto* door = root->addChild(SceneObject::make("door"));
  door->setTag("door");
  door->addComponent<SubMarker>();
  std::vector<std::shared_ptr<SceneObject>> roots{root};
  s.replace(std::move(roots));
  EXPECT_EQ(s.findWithTag("Player"), nullptr);
  EXPECT_EQ(s.findWithTag("door"), door);
  EXPECT_EQ(s.indexedComponents<Marker>(), std::vector<Component*>{door->getComponent<SubMarker>()});
}

// Random edits, each followed by every look-up against a walk of the whole tree.
TEST(SceneIndex, AnyRunOfEditsAnswersAsAWalkWould) {
  const std::vector<std::string> tags = {"door", "Player", "passenger", ""};
  std::mt19937 rng(18);
  auto pick = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
  Engine e;
  Scene& s = e.scene();
  for (int step = 0; step < 1500; ++step) {
    const std::vector<SceneObject*> all = s.allObjects();
    SceneObject* some = all.empty() ? nullptr : all[pick(all.size())];
    switch (all.empty() ? 0 : pick(8)) {
      case 0:
      case 1: {
        SceneObject* parent = pick(3) == 0 ? nullptr : some;
        s.create("o" + std::to_string(step), parent)->setTag(tags[pick(tags.size())]);
        break;
      }
      case 2: some->setActive(!some->active()); break;
      case 3: some->setTag(tags[pick(tags.size())]); break;
      case 4: some->setParent(pick(4) == 0 ? nullptr : all[pick(all.size())]); break;
      case 5:
        if (pick(2) == 0) {
          some->addComponent<Marker>();
        } else {
          some->addComponent<SubMarker>();
        }
        break;
      case 6: some->destroy(); break;
      default: e.runFrame(); break;
    }
    for (const std::string& tag : tags) {
      const std::vector<SceneObject*> want = walkWithTag(s, tag);
      ASSERT_EQ(s.findAllWithTag(tag), want) << "step " << step << " tag '" << tag << "'";
      ASSERT_EQ(s.findWithTag(tag), want.empty() ? nullptr : want.front()) << "step " << step;
    }
    ASSERT_EQ(s.indexedComponentsOf<Marker>(), s.findComponents<Marker>()) << "step " << step;
    ASSERT_EQ(s.indexedComponentsOf<SubMarker>(), s.findComponents<SubMarker>()) << "step " << step;
  }
}

std::vector<std::string>* gCalls = nullptr;

struct FrameOnly : Component {
  std::string id;
  explicit FrameOnly(std::string n) : id(std::move(n)) {}
  void onFrame() override { gCalls->push_back(id + ".frame"); }
};
struct InheritsFrame : FrameOnly {
  using FrameOnly::FrameOnly;
  void onPhysicsStep() override { gCalls->push_back(id + ".physics"); }
};
struct AfterOnly : Component {
  void onAfterFrame() override { gCalls->push_back("after"); }
};

TEST(SceneIndex, OnlyComponentsWithTheirOwnCallbackAreInItsListInTreeOrder) {
  std::vector<std::string> calls;
  gCalls = &calls;
  EngineConfig cfg;
  cfg.frameDt = 0.02f;
  cfg.fixedDt = 0.02f;
  Engine e(cfg);
  auto* a = e.scene().create("a");
  a->addComponent<InheritsFrame>("derived");
  a->addComponent<Marker>();
  a->addComponent<AfterOnly>();
  e.scene().create("b", a)->addComponent<FrameOnly>("base");
  e.scene().create("c")->addComponent<Marker>();
  const auto order = e.scene().order();
  EXPECT_EQ(order->frame.size(), 2u);
  EXPECT_EQ(order->afterFrame.size(), 1u);
  EXPECT_EQ(order->physicsStep.size(), 1u);
  e.runFrame();
  EXPECT_EQ(calls, (std::vector<std::string>{"derived.physics", "derived.frame", "base.frame", "after"}));
  gCalls = nullptr;
}

// The call lists as a walk of the active tree gives them.
std::vector<Component*> walkCalls(const Scene& s, uint8_t call) {
  std::vector<Component*> out;
  for (SceneObject* o : s.activeObjects()) {
    for (const auto& c : o->components()) {
      if ((c->frameCallbacks() & call) != 0) out.push_back(c.get());
    }
  }
  return out;
}

// The lists are kept, not redone, while only objects without callbacks change; whatever the
// edits, they hold what a walk would give.
TEST(SceneIndex, CallListsStayTrueAndAreRedoneOnlyWhenACallbackIsConcerned) {
  std::vector<std::string> calls;
  gCalls = &calls;
  std::mt19937 rng(7);
  auto pick = [&](size_t n) { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
  Engine e;
  Scene& s = e.scene();
  SceneObject* plain = s.create("plain");
  plain->addComponent<Marker>();
  SceneObject* scripted = s.create("scripted");
  scripted->addComponent<FrameOnly>("s");
  auto before = s.order();
  plain->setActive(false);
  s.create("plain child", plain)->addComponent<Marker>();
  plain->setActive(true);
  EXPECT_EQ(s.order(), before) << "nothing with a callback changed";
  scripted->setActive(false);
  EXPECT_NE(s.order(), before);
  EXPECT_TRUE(s.order()->frame.empty());
  for (int step = 0; step < 1500; ++step) {
    const std::vector<SceneObject*> all = s.allObjects();
    SceneObject* some = all.empty() ? nullptr : all[pick(all.size())];
    switch (all.empty() ? 0 : pick(8)) {
      case 0: s.create("o", pick(3) == 0 ? nullptr : some); break;
      case 1: some->setActive(!some->active()); break;
      case 2:
      case 3: some->setParent(pick(4) == 0 ? nullptr : all[pick(all.size())]); break;
      case 4: some->addComponent<Marker>(); break;
      case 5:
        if (pick(2) == 0) {
          some->addComponent<FrameOnly>("f");
        } else {
          some->addComponent<InheritsFrame>("p");
        }
        break;
      case 6:
        if (all.size() > 4) some->destroy();
        break;
      default: e.runFrame(); break;
    }
    const auto order = s.order();
    ASSERT_EQ(order->frame, walkCalls(s, kCallsFrame)) << "step " << step;
    ASSERT_EQ(order->physicsStep, walkCalls(s, kCallsPhysicsStep)) << "step " << step;
  }
  gCalls = nullptr;
}

}  // namespace
