/*
 * Runs the animation components inside a real Engine and checks when they count as playing.
 * Animator holds named bools, while Animation and ParticleEffect answer isPlaying() from the calls
 * made, the game time passed and whether their object is active. Flags that act at creation are
 * set on an object made outside the scene, before it is added.
 */
#include <gtest/gtest.h>

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_effect.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace sky {
namespace {

TEST(Animator, BoolParametersByNameReadFalseUntilSet) {
  Engine engine;
  auto* a = engine.scene().create("walker")->addComponent<Animator>();
  EXPECT_FALSE(a->getBool("iswalk"));
  a->setBool("iswalk", true);
  EXPECT_TRUE(a->getBool("iswalk"));
  EXPECT_FALSE(a->getBool("isWalk"));  // names are exact
  a->setBool("iswalk", false);
  EXPECT_FALSE(a->getBool("iswalk"));
  // Reading the unknown "isWalk" added no entry, and setting "iswalk" back to false kept its own.
  EXPECT_EQ(a->bools().size(), 1u);
}

TEST(Animation, PlaysForItsLengthInGameTime) {
  Engine engine;
  auto* dollar = engine.scene().create("dollar")->addComponent<Animation>();
  dollar->length = 0.5f;
  EXPECT_FALSE(dollar->isPlaying());
  dollar->play();
  EXPECT_TRUE(dollar->isPlaying());
  engine.runFrames(15);
  engine.time().setTimeScale(0.0f);  // a pause holds it
  engine.runFrames(100);
  EXPECT_TRUE(dollar->isPlaying());
  engine.time().setTimeScale(1.0f);
  // 15 + 14 = 29 frames of about 1/60 s come to 0.483 s, just short of 0.5; the next frame ends
  // it. The 100 paused frames count for nothing.
  engine.runFrames(14);
  EXPECT_TRUE(dollar->isPlaying());
  engine.runFrames(1);
  EXPECT_FALSE(dollar->isPlaying());
}

TEST(Animation, LoopStopAndDeactivation) {
  Engine engine;
  SceneObject* obj = engine.scene().create("coin");
  auto* a = obj->addComponent<Animation>();
  a->length = 0.25f;
  a->loop = true;
  a->play();
  // 40 frames are about 0.67 s, more than two rounds of the 0.25 s clip.
  engine.runFrames(40);
  EXPECT_TRUE(a->isPlaying());
  a->stop();
  EXPECT_FALSE(a->isPlaying());
  a->play();
  obj->setActive(false);
  EXPECT_FALSE(a->isPlaying());
  a->play();  // refused while inactive
  obj->setActive(true);
  // The refused play() is not kept for later, and activation alone starts nothing.
  EXPECT_FALSE(a->isPlaying());
}

TEST(Animation, PlayAutomaticallyStartsOnEnable) {
  Engine engine;
  auto obj = SceneObject::make("door");
  auto* a = obj->addComponent<Animation>();
  a->playAutomatically = true;
  engine.scene().add(obj);
  EXPECT_TRUE(a->isPlaying());
}

TEST(ParticleEffect, PlaysOnCreateStopsAndNeedsALiveObject) {
  Engine engine;
  SceneObject* nos = engine.scene().create("NosParticles");
  auto* p = nos->addComponent<ParticleEffect>();
  EXPECT_TRUE(p->isPlaying());
  p->stop();
  EXPECT_FALSE(p->isPlaying());
  p->play();
  nos->setActive(false);
  EXPECT_FALSE(p->isPlaying());
  // Unlike the Animation above, the effect starts again when its object is reactivated.
  nos->setActive(true);
  EXPECT_TRUE(p->isPlaying());

  auto quiet = SceneObject::make("smoke");
  auto* q = quiet->addComponent<ParticleEffect>();
  q->playOnCreate = false;
  engine.scene().add(quiet);
  EXPECT_FALSE(q->isPlaying());
}

}  // namespace
}  // namespace sky
