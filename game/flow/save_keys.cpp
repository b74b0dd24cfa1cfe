/*
 * Builds the ownership key of a bus, so that 2 gives vehicle2lock, and changes the stored cash by
 * a read, a saturated add and a write back.
 */
#include "game/flow/save_keys.h"

#include "platform/core/math.h"
#include "platform/store/preference_store.h"

namespace sky {

std::string SaveKeys::vehicleLock(int32_t n) {
  std::string key(Vehicle);
  key += std::to_string(n);
  key += "lock";
  return key;
}

int32_t cashAfter(int32_t balance, int32_t delta) { return math::addSaturated(balance, delta); }

int32_t addCash(PreferenceStore& store, int32_t delta) {
  const int32_t balance = cashAfter(store.getInt(SaveKeys::Cash), delta);
  store.setInt(SaveKeys::Cash, balance);
  return balance;
}

}  // namespace sky
