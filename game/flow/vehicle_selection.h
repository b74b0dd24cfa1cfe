#pragma once
// The showroom: one display-only bus shown at a time, browsed with next and previous arrows,
// the cash balance, and for a bus not owned yet its price, a lock overlay and a buy button.
// "vehicle" follows the shown bus at every step; going on needs an owned bus.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class SoundManager;
class TextLabel;

class vehicleSelection : public Component {
 public:
  static constexpr const char* kNoCashMessage =
      "You Dont have enough Cash to Unlock this Flying Bus.";
  static constexpr const char* kLockedMessage = "Unlock This Vehicle To Continue!";

  Ref<SceneObject> vehicle;            // the buses on show, in bus-index order
  std::vector<int32_t> vehicleprices;  // price of bus i at i; one for every bus
  int32_t vehiclecount = 0;            // the shown bus; not scene data
  Ref<SceneObject> vehiclelock;
  Ref<SceneObject> Buybtn;
  Ref<TextLabel> vehicleprice;
  Ref<TextLabel> cashtext;
  Ref<SceneObject> lockedDialoge;
  Ref<SceneObject> loading;
  Ref<SoundManager> sound;

  void onFirstFrame() override;
  void onFrame() override;

  void NextVehicle(SceneObject* obj);
  void PrevVehicle(SceneObject* obj);
  void BuyBtn(SceneObject* obj);
  void Play(SceneObject* obj);
  void Locked(SceneObject* obj);
  void lockedOKBtn(SceneObject* obj);
  void Back(SceneObject* obj);
  void ButtonReleased(SceneObject* btn);

  TextLabel* dialogText() const { return lockedDialogeText.get(); }

  static void reflect(TypeBuilder<vehicleSelection>& t);
  // Makes a price list shorter than the bus container a load error of the scene file.
  static void checkPricesOnLoad(TypeInfo& info);

 private:
  void showBalance();
  void applyLockView();
  void browse(int step);
  // The price of the shown bus; false (and one log line) when the list has no entry for it.
  bool priceOfShown(int32_t& price);
  void say(const char* message);

  Ref<TextLabel> lockedDialogeText;  // on the first child of the dialog's first child
};

}  // namespace sky
