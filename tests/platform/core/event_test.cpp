// Callback lists with weak targets: a handler may remove handlers or destroy its own object.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/event.h"

using namespace sky;

namespace {
struct Listener : Component {
  int hits = 0;
  Event<>* list = nullptr;
  void hit() { ++hits; }
  void hitAndLeave() {
    ++hits;
    list->remove(this, &Listener::hitAndLeave);
  }
};
}  // namespace

TEST(Event, DestroyedTargetsAreSkipped) {
  Engine e;
  auto* o = e.scene().create("l");
  auto* l = o->addComponent<Listener>();
  Event<> ev;
  ev.add(l, &Listener::hit);
  ev.invoke();
  EXPECT_EQ(l->hits, 1);
  o->destroy();
  e.runFrame();
  ev.invoke();  // must not touch the destroyed listener
  EXPECT_TRUE(ev.empty());
}

TEST(Event, HandlerRemovingItselfDuringInvoke) {
  Engine e;
  auto* l = e.scene().create("l")->addComponent<Listener>();
  Event<> ev;
  l->list = &ev;
  ev.add(l, &Listener::hitAndLeave);
  ev.add(l, &Listener::hit);
  ev.invoke();
  ev.invoke();
  EXPECT_EQ(l->hits, 3);  // 2 on the first call, 1 on the second
  EXPECT_EQ(ev.size(), 1u);
}
