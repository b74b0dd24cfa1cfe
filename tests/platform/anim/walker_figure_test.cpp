// A walker's figure: built once under the walker, limbs swinging only while "iswalk" is set and
// the walker moves, and dressed the same way every run from the palette.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "platform/anim/animator.h"
#include "platform/anim/person_figure.h"
#include "platform/anim/walk_swing.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/look/mesh_look.h"

namespace sky {
namespace {

struct Walker {
  SceneObject* root;
  Animator* animator;
};

Walker makeWalker(Engine& engine, const std::string& name, SceneObject* parent = nullptr) {
  SceneObject* w = engine.scene().create(name, parent);
  auto* a = w->addComponent<Animator>();
  w->addComponent<PersonFigure>();
  return {w, a};
}

WalkSwing* limb(const Walker& w, const char* name) {
  SceneObject* figure = w.root->findChild("Figure");
  if (figure == nullptr) return nullptr;
  SceneObject* o = figure->findChild(name);
  return o != nullptr ? o->getComponent<WalkSwing>() : nullptr;
}

// Steps the walker forward each frame, as the walking scripts do.
void walk(Engine& engine, const Walker& w, int frames) {
  for (int i = 0; i < frames; ++i) {
    w.root->setPosition(w.root->position() + Vec3{0.0f, 0.0f, 0.06f});
    engine.runFrames(1);
  }
}

TEST(PersonFigure, BuildsHeadBodyAndSwingingLimbsOnce) {
  Engine engine;
  Walker w = makeWalker(engine, "Walker0");
  engine.runFrames(1);
  SceneObject* figure = w.root->findChild("Figure");
  ASSERT_NE(figure, nullptr);
  for (const char* name : {"LegL", "LegR", "ArmL", "ArmR"}) EXPECT_NE(limb(w, name), nullptr) << name;
  for (const char* name : {"Body", "Head", "Hair"}) {
    SceneObject* o = figure->findChild(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_NE(o->getComponent<MeshLook>(), nullptr) << name;
  }
  // The head is the top of the figure, within the walker's height.
  const float headTop = figure->findChild("Head")->localPosition().y;
  EXPECT_GT(headTop, 0.5f);
  EXPECT_LT(headTop, 0.85f);
  // Deactivating and activating again builds nothing more.
  w.root->setActive(false);
  w.root->setActive(true);
  engine.runFrames(1);
  EXPECT_EQ(w.root->children().size(), 1u);
}

TEST(WalkSwing, LegsSwingInTurnOnlyWhileWalking) {
  Engine engine;
  Walker w = makeWalker(engine, "Walker0");
  engine.runFrames(1);
  WalkSwing* left = limb(w, "LegL");
  WalkSwing* right = limb(w, "LegR");
  WalkSwing* leftArm = limb(w, "ArmL");
  ASSERT_TRUE(left && right && leftArm);

  walk(engine, w, 30);  // moving, but "iswalk" not set: stands stiff
  EXPECT_EQ(left->angle(), 0.0f);

  w.animator->setBool("iswalk", true);
  float widest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    walk(engine, w, 1);
    widest = std::max(widest, std::fabs(left->angle()));
    // The legs swing against each other, the arm against its own leg.
    EXPECT_NEAR(left->angle(), -right->angle(), 0.5f);
    if (std::fabs(left->angle()) > 5.0f) {
      EXPECT_NE(left->angle() > 0.0f, leftArm->angle() > 0.0f) << "frame " << i;
    }
  }
  EXPECT_GT(widest, 20.0f);
  EXPECT_NEAR(left->object().localEulerAngles().x, left->angle(), 0.5f);

  // Arrived: "iswalk" still set, but the walker stands, and the legs settle.
  engine.runFrames(60);
  EXPECT_LT(std::fabs(left->angle()), 0.5f);
}

TEST(WalkSwing, KeepsSwingingWhileTheGameIsPaused) {
  Engine engine;
  Walker w = makeWalker(engine, "Walker0");
  engine.runFrames(1);
  w.animator->setBool("iswalk", true);
  engine.time().setTimeScale(0.0f);
  float widest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    walk(engine, w, 1);
    widest = std::max(widest, std::fabs(limb(w, "LegL")->angle()));
  }
  EXPECT_GT(widest, 20.0f);
}

std::tuple<float, float, float> shirtOf(const Walker& w) {
  const Color c = w.root->findChild("Figure")->findChild("Body")->getComponent<MeshLook>()->color;
  return {c.r, c.g, c.b};
}

TEST(PersonFigure, DressedByPathTheSameEveryRunAndVariedAcrossWalkers) {
  std::set<std::tuple<float, float, float>> shirts;
  std::tuple<float, float, float> first{};
  for (int run = 0; run < 2; ++run) {
    Engine engine;
    SceneObject* stop = engine.scene().create("Stop3");
    std::vector<Walker> walkers;
    for (int i = 0; i < 12; ++i) walkers.push_back(makeWalker(engine, "Walker" + std::to_string(i), stop));
    engine.runFrames(1);
    if (run == 0) {
      first = shirtOf(walkers[0]);
      for (const Walker& w : walkers) shirts.insert(shirtOf(w));
    } else {
      EXPECT_EQ(shirtOf(walkers[0]), first);
    }
  }
  EXPECT_GE(shirts.size(), 4u);
}

TEST(PersonFigure, ShirtsComeFromThePalette) {
  Engine engine;
  std::set<int> allowed = {0xf2e6cf, 0xe8c99b, 0xe88e6d, 0xa9c49a, 0xb7c7d6, 0xc0664f,
                           0xffc41f, 0xe84a3c, 0x2f7de1, 0x3fb15e, 0xff8a1f, 0x8c5bd6};
  for (int i = 0; i < 20; ++i) {
    Walker w = makeWalker(engine, "Passenger" + std::to_string(i));
    engine.runFrames(1);
    const auto [r, g, b] = shirtOf(w);
    const int hex = (static_cast<int>(std::lround(r * 255)) << 16) |
                    (static_cast<int>(std::lround(g * 255)) << 8) | static_cast<int>(std::lround(b * 255));
    EXPECT_TRUE(allowed.count(hex) == 1) << std::hex << hex;
  }
}

}  // namespace
}  // namespace sky
