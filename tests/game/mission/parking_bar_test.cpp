// The parking bar on a hand-built stop: it fills only while the bus is inside all four
// triggers; leaving any one of them empties it, and coming back starts it again from empty.
#include <gtest/gtest.h>

#include <string>

#include "game/mission/checkparking.h"
#include "game/mission/level_manager.h"
#include "game/mission/parking_glow.h"
#include "platform/look/mesh_look.h"
#include "platform/core/contact.h"
#include "platform/ui/image.h"
#include "tests/game/game_fixture.h"

using namespace sky;

namespace {

struct Stop : GameFixture {
  checkparking* rules = nullptr;
  Image* bar = nullptr;
  SceneObject* triggers[4] = {};
  ParkingGlow* glow = nullptr;       // on this stop's markings
  ParkingGlow* otherGlow = nullptr;  // on a stop nobody parks on
  MeshLook* stroke = nullptr;        // one painted stroke of this stop

  // Painted markings as the stops carry them: Markings > Mark > stroke, in the parking area.
  static ParkingGlow* markings(Scene& s, SceneObject* area, MeshLook** firstStroke) {
    SceneObject* marks = s.create("Markings", area);
    auto* g = marks->addComponent<ParkingGlow>();
    for (int i = 0; i < 4; ++i) {
      SceneObject* m = s.create("Mark" + std::to_string(i + 1), marks);
      auto* look = s.create("Along", m)->addComponent<MeshLook>();
      if (i == 0 && firstStroke != nullptr) *firstStroke = look;
    }
    return g;
  }

  Stop() {
    Scene& s = engine->scene();
    SceneObject* stop = s.create("Stop");
    // Two triggers under each of the stop's children 0 and 1, as the stops are built.
    SceneObject* halves[2] = {s.create("Pad", stop), s.create("Sign", stop)};
    for (int i = 0; i < 4; ++i) {
      triggers[i] = s.create("T" + std::to_string(i + 1), halves[i / 2]);
      triggers[i]->setTag("park" + std::to_string(i + 1));
    }
    glow = markings(s, halves[0], &stroke);
    otherGlow = markings(s, s.create("Pad", s.create("OtherStop")), nullptr);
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

// The markings light up with the bar: brighter as it fills, on the stop parked on only, and
// plain paint again as soon as the bar empties.
TEST(ParkingBar, TheMarkingsGlowAsTheBarFillsAndGoDarkWhenItEmpties) {
  Stop f;
  EXPECT_EQ(f.glow->glow(), 0.0f);
  EXPECT_FALSE(f.stroke->emissive);
  f.insideAll();
  float last = 0.0f;
  for (int i = 0; i < 8; ++i) {
    f.engine->runFrame();
    EXPECT_GT(f.glow->glow(), last) << i;
    last = f.glow->glow();
  }
  EXPECT_NEAR(last, f.bar->fillAmount(), 0.051f);
  EXPECT_TRUE(f.stroke->emissive);
  EXPECT_NEAR(f.stroke->emissiveColor.r, f.glow->GlowColor.r * last, 1e-5f);
  EXPECT_EQ(f.otherGlow->glow(), 0.0f);

  f.leave(2);  // the bar empties
  f.engine->runFrame();
  EXPECT_EQ(f.bar->fillAmount(), 0.0f);
  EXPECT_EQ(f.glow->glow(), 0.0f);
  EXPECT_FALSE(f.stroke->emissive);
}
