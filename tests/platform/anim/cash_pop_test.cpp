// The "+500" over the bus: segment digits that rise, face the camera and are gone within their
// lifetime, paused game or not.
#include <gtest/gtest.h>

#include "platform/anim/cash_pop.h"
#include "platform/anim/particle_effect.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/look/camera.h"
#include "platform/look/mesh_look.h"

namespace sky {
namespace {

TEST(CashPop, SegmentsSpellTheCharacters) {
  const struct {
    char c;
    int lit;
  } cases[] = {{'8', 7}, {'1', 2}, {'0', 6}, {'5', 5}, {'+', 2}, {'x', 0}};
  for (const auto& k : cases) {
    EXPECT_EQ(__builtin_popcount(CashPop::segmentsOf(k.c)), k.lit) << k.c;
  }
  EXPECT_EQ(CashPop::segmentsOf('0') & (1u << 6), 0u);  // no middle bar in a zero
}

TEST(CashPop, ShowsThePlusAmountRisesFacesTheCameraAndGoes) {
  Engine engine;
  SceneObject* cam = engine.scene().create("Cam");
  cam->addComponent<Camera>();
  cam->setLocalEulerAngles({20.0f, 45.0f, 0.0f});
  SceneObject* pop = CashPop::spawn(engine.scene(), {1.0f, 3.0f, 2.0f}, 500);
  SceneObject* glyphs = pop->findChild("Glyphs");
  ASSERT_NE(glyphs, nullptr);
  // "+500": 2 + 5 + 6 + 6 segments, glowing.
  ASSERT_EQ(glyphs->children().size(), 19u);
  EXPECT_TRUE(glyphs->children()[0]->getComponent<MeshLook>()->emissive);
  auto* sparkle = pop->findChild("Sparkle")->getComponent<ParticleEffect>();
  ASSERT_NE(sparkle, nullptr);
  EXPECT_TRUE(sparkle->isPlaying());

  engine.time().setTimeScale(0.0f);  // paused: it still plays out
  engine.runFrames(6);
  EXPECT_GT(pop->position().y, 3.1f);
  EXPECT_NEAR(pop->position().x, 1.0f, 1e-4f);
  const Vec3 f = pop->forward();
  const Vec3 cf = cam->forward();
  EXPECT_NEAR(f.x, cf.x, 1e-3f);
  EXPECT_NEAR(f.z, cf.z, 1e-3f);
  engine.runFrames(18);  // past half its life: shrinking, no more sparkles
  EXPECT_LT(glyphs->localScale().x, 1.0f);
  EXPECT_FALSE(sparkle->isPlaying());
  engine.runFrames(10);
  EXPECT_EQ(engine.scene().find("CashPop"), nullptr);
}

}  // namespace
}  // namespace sky
