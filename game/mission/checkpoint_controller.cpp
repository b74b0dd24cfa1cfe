/*
 * Steps through the route by listening to one zone at a time. onFirstFrame hides every zone and
 * opens the first; the open zone's event calls CheckpointActivated, which raises the index and
 * passes the next zone to SetCurrentCheckpoint.
 */
#include "game/mission/checkpoint_controller.h"

#include "platform/core/scene_object.h"

namespace sky {

void CheckpointController::onFirstFrame() {
  if (CheckpointsList.empty()) return;
  for (auto& zone : CheckpointsList) {
    if (Checkpoint* c = zone.get()) c->object().setActive(false);
  }
  CheckpointId = 0;
  SetCurrentCheckpoint(CheckpointsList.front().get());
}

// The old zone is hidden and unsubscribed before the new one takes its place, so a zone already
// passed cannot advance the route.
void CheckpointController::SetCurrentCheckpoint(Checkpoint* checkpoint) {
  if (Checkpoint* current = CurrentCheckpoint.get()) {
    current->object().setActive(false);
    current->CheckpointActivated.remove(this, &CheckpointController::CheckpointActivated);
  }
  CurrentCheckpoint = refTo(checkpoint);
  if (checkpoint == nullptr) return;  // a zone missing from the scene: nothing to show
  checkpoint->CheckpointActivated.add(this, &CheckpointController::CheckpointActivated);
  if (LookAtTargetController* arrow = Arrow.get()) arrow->Target = refTo(&checkpoint->object());
  checkpoint->object().setActive(true);
}

void CheckpointController::CheckpointActivated() {
  // With three zones, indexes 1 and 2 open the next zone and 3 ends the route.
  CheckpointId += 1;
  if (CheckpointId >= 0 && static_cast<size_t>(CheckpointId) < CheckpointsList.size()) {
    SetCurrentCheckpoint(CheckpointsList[static_cast<size_t>(CheckpointId)].get());
    return;
  }
  if (Checkpoint* current = CurrentCheckpoint.get()) {
    current->object().setActive(false);
    current->CheckpointActivated.remove(this, &CheckpointController::CheckpointActivated);
  }
  if (LookAtTargetController* arrow = Arrow.get()) arrow->object().setActive(false);
}

}  // namespace sky
