// Asking a component whether it is a T gives dynamic_cast's answer, the first time and every
// time after it is remembered: exact class, base, derived, unrelated, an interface beside
// Component, a class reached through two bases, and const.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"

using namespace sky;

namespace {

struct Base : Component {};
struct Derived : Base {};
struct Other : Component {};
struct Touchable {
  virtual ~Touchable() = default;
  int touches = 0;
};
// Component is not its first base: the cast must move the pointer.
struct Pad : Touchable, Base {};

template <class T>
void expectSameAsDynamicCast(const std::vector<Component*>& all) {
  for (int round = 0; round < 3; ++round) {  // the first asks dynamic_cast, the later remember
    for (Component* c : all) {
      EXPECT_EQ(componentAs<T>(c), dynamic_cast<T*>(c)) << "round " << round << ", " << typeid(*c).name();
      const Component* k = c;
      EXPECT_EQ(componentAs<T>(k), dynamic_cast<const T*>(k));
    }
  }
}

TEST(ComponentKind, AnswersAsDynamicCastDoes) {
  auto base = std::make_shared<Base>();
  auto derived = std::make_shared<Derived>();
  auto other = std::make_shared<Other>();
  auto pad = std::make_shared<Pad>();
  const std::vector<Component*> all{base.get(), derived.get(), other.get(), pad.get()};
  expectSameAsDynamicCast<Base>(all);
  expectSameAsDynamicCast<Derived>(all);
  expectSameAsDynamicCast<Other>(all);
  expectSameAsDynamicCast<Touchable>(all);
  expectSameAsDynamicCast<Pad>(all);
  expectSameAsDynamicCast<Component>(all);
  EXPECT_EQ(componentAs<Base>(static_cast<Component*>(nullptr)), nullptr);
}

TEST(ComponentKind, GetComponentFindsTheFirstOfTheKindThroughTheRememberedAnswers) {
  Engine e;
  SceneObject* o = e.scene().create("o");
  o->addComponent<Other>();
  auto* pad = o->addComponent<Pad>();
  auto* derived = o->addComponent<Derived>();
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(o->getComponent<Base>(), pad);
    EXPECT_EQ(o->getComponent<Derived>(), derived);
    Touchable* t = o->getComponent<Touchable>();
    ASSERT_EQ(t, static_cast<Touchable*>(pad));
    t->touches = 1;  // the pointer given is a usable Touchable
    EXPECT_EQ(pad->touches, 1);
  }
}

}  // namespace
