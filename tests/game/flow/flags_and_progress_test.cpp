// The game flags holder, the saved-progress keys and the cash arithmetic.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/flow/constants.h"
#include "game/flow/save_keys.h"
#include "platform/core/engine.h"
#include "platform/store/preference_store.h"

using namespace sky;

TEST(Constants, FlagsHolderClearsEveryFlagBeforeItsFirstFrame) {
  // The flags are static, so they outlive any engine. They are set by hand here to stand for what
  // an earlier level left behind.
  Constants::LevelOver = true;
  Constants::tiltcontrol = true;
  Constants::starttime = true;
  Engine engine;
  engine.scene().create("Flags")->addComponent<Constants>();
  EXPECT_TRUE(Constants::LevelOver);  // nothing before the first frame
  engine.runFrames(1);
  EXPECT_FALSE(Constants::LevelOver);
  EXPECT_FALSE(Constants::tiltcontrol);
  EXPECT_FALSE(Constants::starttime);
  // A flag set during the level stays set: the holder clears only once.
  Constants::starttime = true;
  engine.runFrames(3);
  EXPECT_TRUE(Constants::starttime);
  // Leaves the flags clear for the tests that run after this one in the same process.
  Constants::ClearFlags();
}

TEST(SaveKeys, NamesAndBusLockKeys) {
  EXPECT_EQ(SaveKeys::LevelNo, "levelno");
  EXPECT_EQ(SaveKeys::UnlockLevelNo, "unlocklevelno");
  EXPECT_EQ(SaveKeys::Vehicle, "vehicle");
  EXPECT_EQ(SaveKeys::Cash, "cash");
  EXPECT_EQ(SaveKeys::GdprPolicy, "GDPRPolicy");
  EXPECT_EQ(SaveKeys::vehicleLock(0), "vehicle0lock");
  EXPECT_EQ(SaveKeys::vehicleLock(7), "vehicle7lock");
  // The number goes in as it is, without padding, also with two digits.
  EXPECT_EQ(SaveKeys::vehicleLock(10), "vehicle10lock");
}

TEST(Cash, ArithmeticSaturatesAtThe32BitRange) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t balance, delta, result;
  };
  // A sum past either end stops there: kMax - 100 + 500 gives kMax, where a plain 32-bit sum would
  // overflow. A balance below zero is allowed and is not lifted to 0.
  const Case cases[] = {
      {0, 500, 500},          {1000, -1000, 0},       {kMax - 100, 500, kMax},
      {kMax, 500, kMax},      {kMin + 10, -500, kMin}, {2000, -500, 1500},
  };
  for (const Case& c : cases) EXPECT_EQ(cashAfter(c.balance, c.delta), c.result) << c.balance;

  PreferenceStore store;
  // No cash is stored yet, which counts as 0. The call returns the new balance and also saves it,
  // so both are checked.
  EXPECT_EQ(addCash(store, 500), 500);
  EXPECT_EQ(store.getInt("cash"), 500);
  store.setInt("cash", kMax - 1);
  EXPECT_EQ(addCash(store, 500), kMax);
  EXPECT_EQ(store.getInt("cash"), kMax);
}
