#include "game/mission/checkpoint.h"


namespace sky {

void Checkpoint::onTriggerBegin(const Collision&) {
  // Any collider counts: there is no tag test.
  log("Activate");
  CheckpointActivated.invoke();
}

}  // namespace sky
