/*
 * Resets the three shared flags on the holder's first frame or whenever ClearFlags is called.
 */
#include "game/flow/constants.h"

namespace sky {

void Constants::ClearFlags() {
  LevelOver = false;
  starttime = false;
  tiltcontrol = false;
}

void Constants::onFirstFrame() { ClearFlags(); }

}  // namespace sky
