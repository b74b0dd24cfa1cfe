// The generated level scene: it loads with every reference and binding resolved, and its data
// holds what the level scripts rely on (stops, walkers, drop-off point, buses, HUD, city).
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/flight/game_control.h"
#include "game/flow/game_complete_script.h"
#include "game/flow/timeer_script.h"
#include "game/mission/character_movement.h"
#include "game/mission/checkparking.h"
#include "game/mission/parking_anim_script.h"
#include "platform/anim/animator.h"
#include "platform/anim/person_figure.h"
#include "platform/look/mesh_look.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "tests/e2e/level_game.h"

namespace sky::test {

namespace {

// The walk starts at the object itself, so an object counts as below itself; a null object gives
// false.
bool isBelow(const SceneObject* o, const SceneObject* ancestor) {
  for (const SceneObject* p = o; p != nullptr; p = p->parent()) {
    if (p == ancestor) return true;
  }
  return false;
}

// The four parking triggers of a stop: each tagged "park1".."park4", two levels below it,
// under its child 0 or 1.
void expectFourTriggers(const SceneObject& stop) {
  // The count for each tag must come out at exactly one, so both a missing trigger and a doubled
  // one fail. Only children 0 and 1 are searched: a trigger placed under child 2 counts as
  // missing.
  for (int i = 1; i <= 4; ++i) {
    const std::string tag = "park" + std::to_string(i);
    int found = 0;
    for (size_t c = 0; c < 2 && c < stop.childCount(); ++c) {
      for (const auto& t : stop.child(c)->children()) {
        if (t->tag() != tag) continue;
        ++found;
        const Collider* col = t->getComponent<Collider>();
        // A failed ASSERT here leaves this helper only; the calling test goes on with its next
        // line.
        ASSERT_NE(col, nullptr) << stop.name() << "/" << t->name();
        EXPECT_TRUE(col->isTrigger()) << stop.name() << "/" << t->name();
      }
    }
    EXPECT_EQ(found, 1) << stop.name() << " " << tag;
  }
}

// The scene is loaded but no frame is run, so a test sees the data as loaded. Tests that need the
// level in play (an open stop, a bus tagged "Player") run frames themselves first.
class LevelSceneData : public ::testing::Test {
 protected:
  void SetUp() override {
    g.store->setInt("levelno", 1);
    ASSERT_TRUE(g.engine->loadNow(0)) << g.engine->lastError();
  }
  Scene& scene() { return g.engine->scene(); }
  // The stop open at the start: the active root that holds walkers.
  SceneObject* openStop() {
    // Only roots are looked at, so the templates below "parkingpos" are passed over. The name is
    // matched in lower case; the group on a bus is "Passenger".
    for (const auto& root : scene().roots()) {
      if (root->activeInTree() && root->findChild("passenger") != nullptr) return root.get();
    }
    return nullptr;
  }
  LevelGame g;
};

}  // namespace

TEST_F(LevelSceneData, CandidateStopsAreInactiveTemplatesWithThreeWalkersFacingThePad) {
  SceneObject* stops = scene().findPath("parkingpos");
  ASSERT_NE(stops, nullptr);
  ASSERT_GE(stops->childCount(), 7u);
  for (const auto& stop : stops->children()) {
    SCOPED_TRACE(stop->name());
    EXPECT_FALSE(stop->active());
    expectFourTriggers(*stop);
    EXPECT_NE(stop->child(1)->getComponent<ParkingAnimScript>(), nullptr);
    SceneObject* group = stop->findChild("passenger");
    ASSERT_NE(group, nullptr);
    // Children 0 and 1 are where the triggers are looked for, so the walkers' group has to come
    // after them.
    EXPECT_GE(group->siblingIndex(), 2);
    ASSERT_EQ(group->childCount(), 3u);
    for (const auto& w : group->children()) {
      const auto* walk = w->getComponent<characterMovement>();
      ASSERT_NE(walk, nullptr);
      // Walkers stand still until their script is switched on; the boarding test below does that
      // by hand.
      EXPECT_FALSE(walk->enabled());
      EXPECT_NE(walk->dollar.get(), nullptr);
      EXPECT_NE(walk->cashtext.get(), nullptr);
      EXPECT_NE(w->getComponent<Animator>(), nullptr);
      EXPECT_NE(w->getComponent<PersonFigure>(), nullptr);  // dressed at load
      EXPECT_NE(w->getComponent<Collider>(), nullptr);
      Vec3 toPad = stop->position() - w->position();
      // Height is dropped so that only the direction on the ground counts.
      toPad.y = 0.0f;
      const float dist = std::sqrt(toPad.x * toPad.x + toPad.z * toPad.z);
      EXPECT_LT(dist, 10.0f);
      const Vec3 f = w->forward();
      // Dividing by the distance gives the cosine of the angle between the walker's facing and the
      // pad; 0.99 allows about 8 degrees. A walker standing exactly on the pad's centre gives 0/0,
      // which fails the comparison too.
      EXPECT_GT((f.x * toPad.x + f.z * toPad.z) / dist, 0.99f) << w->name() << " does not face the pad";
    }
  }
}

TEST_F(LevelSceneData, DropOffPointIsHiddenWithTriggersAndAGoal) {
  SceneObject* drop = scene().findPath("SchoolLastParking");
  ASSERT_NE(drop, nullptr);
  EXPECT_FALSE(drop->active());
  expectFourTriggers(*drop);
  // Two children for the triggers and at least one more for the goal.
  EXPECT_GE(drop->childCount(), 3u);
  // A stop is recognised by this child in openStop(), so the drop-off point must not have one.
  EXPECT_EQ(drop->findChild("passenger"), nullptr);
}

TEST_F(LevelSceneData, BusesFollowTheCatalogueWithParkingRulesAndDropOffWalkers) {
  SceneObject* vm = scene().findPath("VehicleManager");
  ASSERT_NE(vm, nullptr);
  ASSERT_EQ(vm->childCount(), 6u);
  for (size_t i = 0; i < vm->childCount(); ++i) {
    SceneObject* bus = vm->child(i);
    SCOPED_TRACE(bus->name());
    // The number in the name is the child's index, and the saved "vehicle" number picks the bus by
    // it: 3 puts "bus3" in play.
    EXPECT_EQ(bus->name(), "bus" + std::to_string(i));
    EXPECT_FALSE(bus->active());
    const auto* rules = bus->getComponent<checkparking>();
    ASSERT_NE(rules, nullptr);
    EXPECT_NE(rules->parkingbar.get(), nullptr);
    EXPECT_NE(rules->controls.get(), nullptr);
    EXPECT_NE(rules->gamecond.get(), nullptr);
    EXPECT_NE(rules->campos.get(), nullptr);
    EXPECT_EQ(rules->SchoolLastParking.get(), scene().findPath("SchoolLastParking"));
    ASSERT_NE(rules->heliSound.get(), nullptr);
    // The sound has to belong to this very bus; a reference to another bus's sound would be
    // non-null and still wrong.
    EXPECT_TRUE(isBelow(rules->heliSound.get(), bus));
    SceneObject* group = bus->findChild("Passenger");
    ASSERT_NE(group, nullptr);
    ASSERT_GT(group->childCount(), 0u);
    for (const auto& w : group->children()) {
      const auto* drop = w->getComponent<PassengerDropMovement>();
      ASSERT_NE(drop, nullptr);
      // The walkers must head for the same drop-off object that the bus's parking rules use.
      EXPECT_EQ(drop->lastparking.get(), scene().findPath("SchoolLastParking"));
    }
  }
}

TEST_F(LevelSceneData, ScriptsAndDialogsSitOutsideTheControlsPanel) {
  SceneObject* controls = scene().findPath("HUD/controls");
  ASSERT_NE(controls, nullptr);
  for (SceneObject* o : scene().allObjects()) {
    const bool script = o->getComponent<GameControl>() != nullptr ||
                        o->getComponent<TimeerScript>() != nullptr ||
                        o->getComponent<GameCompleteScript>() != nullptr;
    if (script) {
      EXPECT_FALSE(isBelow(o, controls)) << o->path();
    }
  }
  for (const auto& d : scene().findPath("Dialogs")->children()) {
    EXPECT_FALSE(isBelow(d.get(), controls)) << d->name();
    EXPECT_FALSE(d->active()) << d->name() << " shows before the level sets up";
  }
}

TEST_F(LevelSceneData, BuildingsAreSolidTaggedAndLowEnoughToFlyOver) {
  int buildings = 0;
  for (SceneObject* o : scene().allObjects()) {
    if (o->tag() != "building") continue;
    ++buildings;
    const auto* box = o->getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr) << o->path();
    EXPECT_FALSE(box->isTrigger());
    // The body's look stands in its "Body" child, below the crown the renderer dresses.
    const SceneObject* body = o->findPath("Body");
    ASSERT_NE(body, nullptr) << o->path();
    const auto* look = body->getComponent<MeshLook>();
    ASSERT_NE(look, nullptr) << o->path();
    // Compares the top of the visible body with the top of the collider: the look may not rise
    // above what the bus can hit, give or take a millimetre.
    EXPECT_LE(body->position().y + look->size.y / 2.0f, o->position().y + box->size().y / 2.0f + 1e-3f) << o->path();
    EXPECT_LT(o->position().y + box->size().y / 2.0f, 25.0f) << o->path();
    // Nothing to hit within 10 m of the spawn place.
    const Vec3 spawn = scene().findPath("VehicleManager")->position();
    // The gap along one axis from the spawn to the nearest wall, zero when the spawn lies within
    // the building's width. A box 12 m wide centred 18 m away in x leaves 18 - 6 = 12 m; if dz is
    // zero, the distance is 12 m and passes.
    const float dx = std::fmax(0.0f, std::fabs(o->position().x - spawn.x) - box->size().x / 2.0f);
    const float dz = std::fmax(0.0f, std::fabs(o->position().z - spawn.z) - box->size().z / 2.0f);
    EXPECT_GT(std::sqrt(dx * dx + dz * dz), 10.0f) << o->path();
  }
  // Without a minimum the checks above would pass on a city with no buildings.
  EXPECT_GE(buildings, 50);
}

// A bus standing on the pad covers all four triggers and fills the bar; standing 2 m to the
// side it does not.
TEST_F(LevelSceneData, OnlyABusOnThePadFillsTheBar) {
  g.engine->runFrames(2);
  SceneObject* stop = openStop();
  ASSERT_NE(stop, nullptr);
  SceneObject* bus = scene().findWithTag("Player");
  ASSERT_NE(bus, nullptr);
  auto* body = bus->getComponent<RigidBody>();
  auto* bar = scene().findPath("HUD/ParkingBar/Fill")->getComponent<Image>();
  // Read before the bus is moved, so that both placements keep it at its standing height.
  const float rest = bus->position().y;

  // The spot beside the pad comes first, while the bar is still empty; after the centred placement
  // an exact zero could no longer be expected.
  body->setPosition(stop->position() + Vec3{2.0f, rest, 0.0f});
  g.engine->runFrames(30);
  EXPECT_EQ(bar->fillAmount(), 0.0f);

  body->setPosition(stop->position() + Vec3{0.0f, rest, 0.0f});
  g.engine->runFrames(10);
  // Ten frames only have to start the fill, so the test asks for more than zero and not for a full
  // bar.
  EXPECT_GT(bar->fillAmount(), 0.0f);
}

// A walker that boards shows its "+500" over the bus's door, and the pop is gone soon after.
TEST_F(LevelSceneData, ABoardingWalkerShowsItsCashOverTheBus) {
  g.engine->runFrames(2);
  SceneObject* stop = openStop();
  ASSERT_NE(stop, nullptr);
  SceneObject* bus = scene().findWithTag("Player");
  ASSERT_NE(bus, nullptr);
  bus->getComponent<RigidBody>()->setPosition(stop->position() + Vec3{0.0f, bus->position().y, 0.0f});
  SceneObject* walker = stop->findChild("passenger")->child(0);
  // Started directly, so the test need not wait for the parking to be completed.
  walker->getComponent<characterMovement>()->setEnabled(true);
  SceneObject* pop = nullptr;
  // Stops at the first frame that has a pop, so the place checked below is the one where it
  // appears; gives up after 600 frames.
  for (int i = 0; i < 600 && pop == nullptr; ++i) {
    g.engine->runFrames(1);
    pop = scene().find("CashPop");
  }
  ASSERT_NE(pop, nullptr) << "no walker boarded";
  EXPECT_FALSE(walker->active());
  const SceneObject* door = scene().findWithTag("door");
  ASSERT_NE(door, nullptr);
  EXPECT_GT(pop->position().y, door->position().y + 2.0f);
  // The height is left out here because the line above checks it: sideways the pop must be within
  // 1 cm of the door.
  EXPECT_LT(glm::length(Vec3{pop->position().x - door->position().x, 0.0f, pop->position().z - door->position().z}),
            0.01f);
  g.engine->runFrames(60);
  // Looked up again by name, since the earlier pointer may no longer refer to a living object.
  EXPECT_EQ(scene().find("CashPop"), nullptr);
}

// The take-off route: only the first gate shows at the start; lifting off straight up from the
// spawn passes it, which shows the second gate and turns the arrow towards it.
TEST_F(LevelSceneData, LiftingOffThroughTheFirstGateShowsTheNext) {
  Scene& s = scene();
  g.engine->runFrame();
  SceneObject* gate1 = s.findPath("TakeoffRoute/Gate1");
  SceneObject* gate2 = s.findPath("TakeoffRoute/Gate2");
  SceneObject* arrow = s.findPath("TakeoffRoute/Arrow");
  ASSERT_NE(gate1, nullptr);
  ASSERT_NE(gate2, nullptr);
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(gate1->active());
  EXPECT_FALSE(gate2->active());
  // Close the objective like a player, then hold Space (engine force up) until well above.
  SceneObject* bus = s.findWithTag("Player");
  ASSERT_NE(bus, nullptr);
  g.input->pressKey(Key::Space);
  // Leaves as soon as the bus reaches 14 m, and after 1200 frames at the latest, so a bus that
  // cannot climb fails the check below and does not hang the test.
  for (int i = 0; i < 60 * 20 && bus->position().y < 14.0f; ++i) g.engine->runFrame();
  g.input->releaseKey(Key::Space);
  ASSERT_GT(bus->position().y, 14.0f);
  EXPECT_FALSE(gate1->active());
  EXPECT_TRUE(gate2->active());
  EXPECT_TRUE(g.engine->log().contains("Activate"));
  // The arrow turns over time, so it gets 120 frames before its direction is measured.
  g.engine->runFrames(120);
  const Vec3 toGate = gate2->position() - arrow->position();
  const Vec3 facing = arrow->forward();
  // The direction is taken from where the arrow is now, after those frames; 0.95 allows about 18
  // degrees off.
  const float cosine = glm::dot(glm::normalize(toGate), facing);
  EXPECT_GT(cosine, 0.95f);  // the arrow has turned to the next gate
}

}  // namespace sky::test
