// The showroom: browsing round both ends with "vehicle" written at every step, purchases at
// and below the price, play refused on a bus not owned, a fresh start at bus 0 on reopening,
// and a price list shorter than the buses refused when the scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/vehicle_selection.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/text_label.h"
#include "tests/game/game_fixture.h"
#include "tests/game/flow/screens_fixture.h"
#include "tests/platform/store/temp_dir.h"

using namespace sky;

namespace {

// A showroom put together by hand from bare objects, without the shipped scene. The pointers refer
// to objects of the fixture's engine and own nothing.
struct Showroom : GameFixture {
  vehicleSelection* shop = nullptr;
  SceneObject *buses = nullptr, *lock = nullptr, *buy = nullptr, *dialog = nullptr;
  TextLabel *price = nullptr, *cash = nullptr, *message = nullptr;

  explicit Showroom(std::vector<int32_t> prices = {0, 100, 250}) {
    engine->setBuildList({"0", "1", "2", "3", "4"});
    // The builder succeeds without making anything, so scenes can be changed by index with no
    // asset files.
    engine->setSceneBuilder([](Engine&, const std::string&,
                               std::vector<std::shared_ptr<SceneObject>>&, std::string&) { return true; });
    // Starting at index 3 makes a successful Play visible as a move to 4.
    EXPECT_TRUE(engine->loadNow(3));
    buses = engine->scene().create("Buses");
    // Just one bus starts visible, which shownBus insists on.
    engine->scene().create("Bus0", buses);
    hidden("Bus1", buses);
    hidden("Bus2", buses);
    lock = hidden("Lock");
    buy = hidden("Buy");
    price = engine->scene().create("Price")->addComponent<TextLabel>();
    cash = engine->scene().create("Cash")->addComponent<TextLabel>();
    dialog = hidden("Dialog");
    // The message lies at Dialog > Panel > Message. The shop is handed only the dialog and has to
    // find the label below it.
    SceneObject* panel = engine->scene().create("Panel", dialog);
    message = engine->scene().create("Message", panel)->addComponent<TextLabel>();
    // A marker text that shows whether the shop has written a message.
    message->text = "authored";
    reopen(std::move(prices));
  }
  // A fresh showroom on the same objects, as when the screen opens again.
  void reopen(std::vector<int32_t> prices = {0, 100, 250}) {
    // Only the shop's own object is replaced; buses, labels and dialog stay as the last showroom
    // left them.
    if (shop != nullptr) shop->object().destroy();
    shop = engine->scene().create("VehicleSelection")->addComponent<vehicleSelection>();
    shop->vehicle = refTo(buses);
    shop->vehicleprices = std::move(prices);
    shop->vehiclelock = refTo(lock);
    shop->Buybtn = refTo(buy);
    shop->vehicleprice = refTo(price);
    shop->cashtext = refTo(cash);
    shop->lockedDialoge = refTo(dialog);
    // The fields are all set before this frame, so the component finds them when it starts.
    engine->runFrame();
  }
  // Gives the index of the visible bus, or -1 when none is; a second visible one fails the test.
  int shownBus() const {
    int shown = -1;
    for (size_t i = 0; i < buses->childCount(); ++i) {
      if (buses->child(i)->active()) {
        EXPECT_EQ(shown, -1) << "more than one bus shown";
        shown = static_cast<int>(i);
      }
    }
    return shown;
  }
  SceneObject* arrow() { return engine->scene().create("Arrow"); }
};

TEST(Showroom, BrowsingWrapsRoundBothEndsAndStoresEveryStep) {
  Showroom f;
  // Nothing was stored beforehand, so the showroom itself has marked bus 0 as owned.
  EXPECT_EQ(f.store->getInt("vehicle0lock"), 1);
  struct Step {
    bool next;
    int bus;
  };
  // From bus 0, back goes 2, 1, 0 and forward goes 1, 2, 0, so each end is crossed once.
  for (Step s : {Step{false, 2}, Step{false, 1}, Step{false, 0}, Step{true, 1}, Step{true, 2},
                 Step{true, 0}}) {
    // No bus has index -9, so the value read below must have been written by this very step.
    f.store->setInt("vehicle", -9);
    if (s.next) {
      f.shop->NextVehicle(f.arrow());
    } else {
      f.shop->PrevVehicle(f.arrow());
    }
    EXPECT_EQ(f.shownBus(), s.bus);
    EXPECT_EQ(f.store->getInt("vehicle"), s.bus);  // written owned or not
    // Only bus 0 is owned, so the lock and the buy button show on the other two.
    EXPECT_EQ(f.lock->active(), s.bus != 0) << s.bus;
    EXPECT_EQ(f.buy->active(), s.bus != 0) << s.bus;
    if (s.bus == 2) {
      EXPECT_EQ(f.price->text, "250");
    }
  }
}

TEST(Showroom, PurchaseNeedsThePriceAndChangesNothingBelowIt) {
  struct Case {
    int32_t cash;
    bool bought;
  };
  // The two sides of the price of 250: exactly enough buys and leaves 0, one less buys nothing.
  for (Case c : {Case{250, true}, Case{249, false}}) {
    Showroom f;
    f.store->setInt("cash", c.cash);
    f.shop->PrevVehicle(f.arrow());  // bus 2, the last
    f.shop->BuyBtn(f.buy);
    EXPECT_EQ(f.store->getInt("vehicle2lock") == 1, c.bought) << c.cash;
    EXPECT_EQ(f.store->getInt("cash"), c.bought ? 0 : c.cash);
    EXPECT_EQ(f.lock->active(), !c.bought);
    EXPECT_EQ(f.buy->active(), !c.bought);
    EXPECT_EQ(f.dialog->active(), !c.bought);
    if (c.bought) {
      EXPECT_EQ(f.cash->text, "0");
      // A purchase opens no dialog and leaves its text untouched.
      EXPECT_EQ(f.message->text, "authored");
    } else {
      EXPECT_EQ(f.message->text, "You Dont have enough Cash to Unlock this Flying Bus.");
    }
  }
}

TEST(Showroom, PlayIsRefusedOnABusNotOwnedAndTheLockShowsTheLastMessage) {
  Showroom f;
  f.shop->NextVehicle(f.arrow());
  f.shop->Play(f.arrow());
  // A scene change that had been asked for would have happened by the end of this frame.
  f.engine->runFrame();
  EXPECT_EQ(f.engine->currentSceneIndex(), 3);
  EXPECT_TRUE(f.dialog->active());
  EXPECT_EQ(f.message->text, "Unlock This Vehicle To Continue!");
  f.shop->lockedOKBtn(f.arrow());
  EXPECT_FALSE(f.dialog->active());
  // Tapping the lock opens the dialog again with the text left from the refused play.
  f.shop->Locked(f.lock);
  EXPECT_TRUE(f.dialog->active());
  EXPECT_EQ(f.message->text, "Unlock This Vehicle To Continue!");
  // Back on the owned bus 0, play goes on.
  f.shop->PrevVehicle(f.arrow());
  f.shop->Play(f.arrow());
  f.engine->runFrame();
  EXPECT_EQ(f.engine->currentSceneIndex(), 4);
}

TEST(Showroom, ReopeningStartsAtBusZero) {
  Showroom f;
  f.store->setInt("vehicle1lock", 1);
  f.shop->NextVehicle(f.arrow());
  // Now bus 2 is shown and "vehicle" holds 2, which reopening must replace with 0.
  f.shop->NextVehicle(f.arrow());
  f.buses->child(2)->setActive(false);  // the scene data opens with bus 0 shown
  f.buses->child(0)->setActive(true);
  f.reopen();
  EXPECT_EQ(f.store->getInt("vehicle"), 0);
  EXPECT_EQ(f.shop->vehiclecount, 0);
  EXPECT_FALSE(f.lock->active());
}

// With two prices for three buses the showroom still runs, logs the mismatch and refuses only the
// sale of the bus without a price.
TEST(Showroom, AMissingPriceIsLoggedAndThatBusCannotBeBought) {
  Showroom f({0, 100});
  bool logged = false;
  for (const auto& l : f.engine->log().recent()) logged |= l.find("2 prices for 3 buses") != std::string::npos;
  EXPECT_TRUE(logged);
  // More than either listed price, so a lack of cash cannot be the reason for the refusal.
  f.store->setInt("cash", 1000);
  f.shop->PrevVehicle(f.arrow());
  f.shop->BuyBtn(f.buy);
  EXPECT_EQ(f.store->getInt("cash"), 1000);
  EXPECT_NE(f.store->getInt("vehicle2lock"), 1);
}

TEST(ShowroomScene, AShortPriceListFailsTheLoadNamingTheField) {
  // The loader can only create a component from its type name once the types are registered.
  app::registerAllTypes();
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "scenes");
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the loader reads it. "Buses" comes after the shop that names it, with three children against
  // two prices.
  std::ofstream(dir.path() / "scenes" / "shop.json") << R"({"objects": [
    {"name": "Shop", "components": [{"type": "vehicleSelection",
      "fields": {"vehicleprices": [0, 10], "vehicle": "Buses"}}]},
    {"name": "Buses", "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]}]})";
  SceneLoader loader(dir.path());
  std::vector<std::shared_ptr<SceneObject>> roots;
  std::string err;
  EXPECT_FALSE(loader.loadScene("shop.json", roots, err));
  // The message must lead to the spot: file and object first, then the two counts and the name of
  // the bus list.
  EXPECT_NE(err.find("shop.json: Shop"), std::string::npos) << err;
  EXPECT_NE(err.find("2 prices for the 3 buses of 'Buses'"), std::string::npos) << err;
}

TEST(ShowroomScene, ShippedShowroomHasAPriceForEveryBusOfTheCatalogue) {
  ScreensFixture f;
  ASSERT_TRUE(f.open(3));
  auto* shop = f.at("VehicleSelection")->getComponent<vehicleSelection>();
  ASSERT_NE(shop, nullptr);
  SceneObject* buses = shop->vehicle.get();
  ASSERT_NE(buses, nullptr);
  // Stops the test here on a mismatch, since the checks below index the list.
  ASSERT_EQ(shop->vehicleprices.size(), buses->childCount());
  EXPECT_EQ(shop->vehicleprices[0], 0);
  // Each bus must cost strictly more than the one before, so equal prices fail too.
  for (size_t i = 1; i < shop->vehicleprices.size(); ++i) {
    EXPECT_GT(shop->vehicleprices[i], shop->vehicleprices[i - 1]);
  }
  // Within reach after levels 1 and 2 (1500 + 3000), or at the latest after level 3.
  EXPECT_LE(shop->vehicleprices[1], 1500 + 3000 + 3000);
  // The 1500 from level 1 alone must not be enough for the first bus on sale.
  EXPECT_GT(shop->vehicleprices[1], 1500);
  // The label the shop finds through its dialog must be the one in the shipped scene.
  EXPECT_EQ(shop->dialogText(), f.at("DialogCanvas/LockedDialog/Panel/Message")->getComponent<TextLabel>());
}

}  // namespace
