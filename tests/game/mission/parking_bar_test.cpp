// The parking bar on a hand-built stop: it fills only while the bus is inside all four
// triggers; leaving any one of them empties it, and coming back starts it again from empty.
#include <gtest/gtest.h>

#include <string>

#include "game/mission/checkparking.h"
#include "game/mission/level_manager.h"
#include "platform/core/contact.h"
#include "platform/ui/image.h"
#include "tests/game/game_fixture.h"

using namespace sky;

namespace {

struct Stop : GameFixture {
  checkparking* rules = nullptr;
  Image* bar = nullptr;
  SceneObject* triggers[4] = {};

  Stop() {
    Scene& s = engine->scene();
    SceneObject* stop = s.create("Stop");
    // Two triggers under each of the stop's children 0 and 1, as the stops are built.
    SceneObject* halves[2] = {s.create("Pad", stop), s.create("Sign", stop)};
    for (int i = 0; i < 4; ++i) {
      triggers[i] = s.create("T" + std::to_string(i + 1), halves[i / 2]);
      triggers[i]->setTag("park" + std::to_string(i + 1));
    }
    SceneObject* barObj = s.create("Bar");
    bar = barObj->addComponent<Image>();
    bar->setFillAmount(0.0f);
    rules = s.create("Bus")->addComponent<checkparking>();
    rules->parkingbar = refTo(barObj);
    LevelManager::passenger = 3;  // a pick-up: nobody is aboard yet
    engine->runFrame();
  }
  ~Stop() { LevelManager::passenger = 0; }
  void inside(int i) {
    Collision c;
    c.object = triggers[i];
    rules->onTriggerStep(c);
  }
  void leave(int i) {
    Collision c;
    c.object = triggers[i];
    rules->onTriggerEnd(c);
  }
  void insideAll() {
    for (int i = 0; i < 4; ++i) inside(i);
  }
};

TEST(ParkingBar, ThreeOfTheFourTriggersFillNothing) {
  for (int missing = 0; missing < 4; ++missing) {
    Stop f;
    for (int i = 0; i < 4; ++i) {
      if (i != missing) f.inside(i);
    }
    f.engine->runFrames(30);
    EXPECT_EQ(f.bar->fillAmount(), 0.0f) << "without park" << missing + 1;
  }
}

TEST(ParkingBar, LeavingAnyTriggerEmptiesTheBarAndComingBackRestartsIt) {
  for (int left = 0; left < 4; ++left) {
    SCOPED_TRACE("leaves park" + std::to_string(left + 1));
    Stop f;
    f.insideAll();
    f.engine->runFrames(10);
    EXPECT_NEAR(f.bar->fillAmount(), 0.5f, 1e-5f);
    f.leave(left);
    EXPECT_EQ(f.bar->fillAmount(), 0.0f);
    EXPECT_FALSE(f.rules->parkingcomplete);
    // Still inside the other three: the bar stays empty.
    for (int frame = 0; frame < 10; ++frame) {
      for (int i = 0; i < 4; ++i) {
        if (i != left) f.inside(i);
      }
      f.engine->runFrame();
    }
    EXPECT_EQ(f.bar->fillAmount(), 0.0f);
    // Back inside all four: from empty again, full after 20 frames, parked on the next.
    f.inside(left);
    f.engine->runFrame();
    EXPECT_NEAR(f.bar->fillAmount(), 0.05f, 1e-6f);
    f.engine->runFrames(19);
    EXPECT_EQ(f.bar->fillAmount(), 1.0f);
    EXPECT_FALSE(checkparking::parksucces);
    f.engine->runFrame();
    EXPECT_EQ(f.bar->fillAmount(), 0.0f);
    EXPECT_TRUE(checkparking::parksucces);
  }
}

}  // namespace
