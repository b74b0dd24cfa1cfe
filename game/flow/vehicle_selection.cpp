/*
 * Runs the bus showroom: browsing, prices, buying and going on to the next scene. vehiclecount is
 * the index of the shown bus and is also used for its price and its lock key, so the children of
 * `vehicle`, the price list and the saved keys must keep the same order. After a browse step or a
 * purchase applyLockView sets the buy button and the lock overlay from the store, and Play decides
 * by that overlay. The price list is checked against the buses at load time and again on the first
 * frame.
 */
#include "game/flow/vehicle_selection.h"

#include <algorithm>
#include <limits>

#include "game/flight/sound_manager.h"
#include "game/flow/press_look.h"
#include "game/flow/save_keys.h"
#include "platform/data/field_codecs.h"
#include "platform/data/load_context.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text_label.h"

namespace sky {

void vehicleSelection::reflect(TypeBuilder<vehicleSelection>& t) {
  t.field("vehicle", &vehicleSelection::vehicle)
      .field("vehicleprices", &vehicleSelection::vehicleprices)
      .field("vehiclelock", &vehicleSelection::vehiclelock)
      .field("Buybtn", &vehicleSelection::Buybtn)
      .field("vehicleprice", &vehicleSelection::vehicleprice)
      .field("cashtext", &vehicleSelection::cashtext)
      .field("lockedDialoge", &vehicleSelection::lockedDialoge)
      .field("loading", &vehicleSelection::loading)
      .field("sound", &vehicleSelection::sound)
      .method("NextVehicle", &vehicleSelection::NextVehicle)
      .method("PrevVehicle", &vehicleSelection::PrevVehicle)
      .method("BuyBtn", &vehicleSelection::BuyBtn)
      .method("Play", &vehicleSelection::Play)
      .method("Locked", &vehicleSelection::Locked)
      .method("lockedOKBtn", &vehicleSelection::lockedOKBtn)
      .method("Back", &vehicleSelection::Back)
      .method("ButtonReleased", &vehicleSelection::ButtonReleased);
}

namespace {

// Runs after every reference of the file is resolved: deferred from a fix-up, it goes to the
// end of the queue.
bool comparePrices(vehicleSelection& v, std::string& err) {
  const SceneObject* buses = v.vehicle.get();
  // Spare prices are accepted and missing ones are not: for 5 buses, 6 prices pass and 4 fail the
  // load. Without a bus container there is nothing to compare.
  if (buses == nullptr || v.vehicleprices.size() >= buses->childCount()) return true;
  err = std::to_string(v.vehicleprices.size()) + " prices for the " +
        std::to_string(buses->childCount()) + " buses of '" + buses->path() +
        "'; every bus needs a price";
  return false;
}

}  // namespace

// Wraps the readers of the two fields the check depends on, so that reading either one also queues
// the comparison. The fields are matched by the names given in reflect; if one is renamed there,
// it has to be renamed here too.
void vehicleSelection::checkPricesOnLoad(TypeInfo& info) {
  for (FieldInfo& f : info.fields) {
    if (f.name != "vehicle" && f.name != "vehicleprices") continue;
    // Copied before f.read is replaced, since the wrapper still has to call the original reader.
    auto inner = f.read;
    f.read = [inner](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
      if (!inner(c, j, ctx, err)) return false;
      auto& v = static_cast<vehicleSelection&>(c);
      // Keyed on the price list: whichever of the two fields comes last, the check runs once.
      ctx.defer(&v.vehicleprices, [&v](LoadContext& later, std::string&) {
        // Deferred a second time so that the comparison runs behind the fix-ups already queued,
        // when `vehicle` can be resolved.
        later.defer(nullptr, [&v](LoadContext&, std::string& e) { return comparePrices(v, e); });
        return true;
      });
      return true;
    };
  }
}

void vehicleSelection::onFirstFrame() {
  // The message label is found by position, as the first child of the dialog's first child. If the
  // scene nests it differently, say() still opens the dialog but cannot change its text.
  if (lockedDialoge) {
    SceneObject* first = lockedDialoge->child(0);
    SceneObject* label = first != nullptr ? first->child(0) : nullptr;
    if (label != nullptr) lockedDialogeText = refTo(label->getComponent<TextLabel>());
  }
  PreferenceStore& store = game().store();
  // Every visit starts again with bus 0 as the choice and marks it as owned. This comes before
  // applyLockView, which reads the lock key and would otherwise show bus 0 as locked on a new
  // save.
  store.setInt(SaveKeys::Vehicle, 0);
  store.setInt(SaveKeys::vehicleLock(0), 1);
  if (const SceneObject* buses = vehicle.get();
      buses != nullptr && vehicleprices.size() < buses->childCount()) {
    log("vehicleSelection on '" + object().path() + "': " + std::to_string(vehicleprices.size()) +
        " prices for " + std::to_string(buses->childCount()) +
        " buses; the buses without a price cannot be bought");
  }
  showBalance();
  applyLockView();
}

void vehicleSelection::onFrame() {
  if (screens::backKeyDown(game())) screens::loadRelative(game(), -1);
}

void vehicleSelection::showBalance() {
  if (TextLabel* label = cashtext.get()) {
    label->text = std::to_string(game().store().getInt(SaveKeys::Cash));
  }
}

// Leaves price untouched when it returns false, so callers have to test the result before using
// the value.
bool vehicleSelection::priceOfShown(int32_t& price) {
  if (vehiclecount < 0 || static_cast<size_t>(vehiclecount) >= vehicleprices.size()) {
    log("vehicleSelection: no price for bus " + std::to_string(vehiclecount));
    return false;
  }
  price = vehicleprices[static_cast<size_t>(vehiclecount)];
  return true;
}

// Goes by which bus object is active, not by vehiclecount, while the price comes from
// vehiclecount; the two must agree when this is called. A stored value other than 1 counts as
// locked.
void vehicleSelection::applyLockView() {
  const SceneObject* buses = vehicle.get();
  const PreferenceStore* store = &game().store();
  if (buses == nullptr) return;
  for (size_t i = 0; i < buses->childCount(); ++i) {
    if (!buses->child(i)->active()) continue;
    if (store->getInt(SaveKeys::vehicleLock(static_cast<int32_t>(i))) == 1) {
      screens::show(Buybtn, false);
      screens::show(vehiclelock, false);
    } else {
      screens::show(Buybtn, true);
      screens::show(vehiclelock, true);
      int32_t price = 0;
      if (TextLabel* label = vehicleprice.get(); label != nullptr && priceOfShown(price)) {
        label->text = std::to_string(price);
      }
    }
  }
}

// Only the sign of step matters: each call moves by one and wraps at both ends. With 5 buses last
// is 4, so a step forward from 4 gives 5, which is past last and becomes 0, and a step back from 0
// gives -1 and becomes 4.
void vehicleSelection::browse(int step) {
  SceneObject* buses = vehicle.get();
  if (buses == nullptr || buses->childCount() == 0) return;
  const auto last = static_cast<int32_t>(buses->childCount() - 1);
  // Clamped so that an index outside the list still names an existing child to hide.
  if (SceneObject* shownBus = buses->child(static_cast<size_t>(std::clamp(vehiclecount, 0, last))))
    shownBus->setActive(false);
  if (step > 0) {
    vehiclecount = vehiclecount + 1 > last ? 0 : vehiclecount + 1;
  } else {
    vehiclecount = vehiclecount - 1 < 0 ? last : vehiclecount - 1;
  }
  buses->child(static_cast<size_t>(vehiclecount))->setActive(true);
  game().store().setInt(SaveKeys::Vehicle, vehiclecount);
  // Has to follow the activation above, because it looks for the active bus.
  applyLockView();
}

void vehicleSelection::NextVehicle(SceneObject* obj) {
  screens::click(sound);
  screens::shrink(obj);
  browse(+1);
}

void vehicleSelection::PrevVehicle(SceneObject* obj) {
  screens::click(sound);
  screens::shrink(obj);
  browse(-1);
}

void vehicleSelection::say(const char* message) {
  if (TextLabel* label = lockedDialogeText.get()) label->text = message;
  screens::show(lockedDialoge, true);
}

void vehicleSelection::BuyBtn(SceneObject* /*obj*/) {
  screens::click(sound);
  PreferenceStore* store = &game().store();
  int32_t price = 0;
  // Without a price nothing is bought and no dialog opens; priceOfShown has logged the reason.
  if (!priceOfShown(price)) return;
  const int32_t cash = store->getInt(SaveKeys::Cash);
  // Cash equal to the price is enough and leaves 0.
  if (cash >= price) {
    // Worked out in 64 bits because a negative price in the data raises the balance: 2147483647
    // minus -1 is 2147483648, which is then held at the 32-bit maximum. No lower limit is needed,
    // as cash >= price keeps the result at 0 or more.
    const int64_t left = static_cast<int64_t>(cash) - price;
    store->setInt(SaveKeys::Cash,
                  static_cast<int32_t>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max())));
    store->setInt(SaveKeys::vehicleLock(vehiclecount), 1);
    showBalance();
    // Reads the lock key just written and hides the overlay, which is what lets Play go on with
    // the new bus.
    applyLockView();
  } else {
    say(kNoCashMessage);
  }
}

void vehicleSelection::Play(SceneObject* obj) {
  screens::click(sound);
  screens::shrink(obj);
  // Trusts the overlay: the lock view keeps it current after every step and purchase.
  if (screens::shown(vehiclelock)) {
    say(kLockedMessage);
  } else {
    screens::loadRelative(game(), +1);
  }
}

void vehicleSelection::Locked(SceneObject* obj) {
  screens::shrink(obj);
  screens::show(lockedDialoge, true);  // with whatever message it holds
}

void vehicleSelection::lockedOKBtn(SceneObject* obj) {
  screens::shrink(obj);
  screens::show(lockedDialoge, false);
}

void vehicleSelection::Back(SceneObject* obj) {
  screens::click(sound);
  screens::shrink(obj);
  screens::show(loading, true);
  screens::loadRelative(game(), -1);
}

void vehicleSelection::ButtonReleased(SceneObject* btn) { screens::unshrink(btn); }

}  // namespace sky
