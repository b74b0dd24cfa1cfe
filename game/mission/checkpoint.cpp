#include "game/mission/checkpoint.h"

#include "platform/data/field_codecs.h"

namespace sky {

void Checkpoint::reflect(TypeBuilder<Checkpoint>& t) {
  t.field("CheckpointActivated", &Checkpoint::CheckpointActivated);
}

void Checkpoint::onTriggerBegin(const Collision&) {
  // Any collider counts: there is no tag test.
  log("Activate");
  CheckpointActivated.invoke();
}

}  // namespace sky
