#pragma once
// An ordered route of checkpoint zones: only the current zone is shown, entering it shows the
// next one, and an arrow points at the zone to reach. After the last zone the arrow goes.
#include <cstdint>
#include <vector>

#include "game/mission/checkpoint.h"
#include "game/mission/look_at_target_controller.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class CheckpointController : public Component {
 public:
  std::vector<Ref<Checkpoint>> CheckpointsList;
  Ref<LookAtTargetController> Arrow;
  Ref<Checkpoint> CurrentCheckpoint;
  int32_t CheckpointId = 0;

  void onFirstFrame() override;
  void SetCurrentCheckpoint(Checkpoint* checkpoint);
  void CheckpointActivated();

  static void reflect(TypeBuilder<CheckpointController>& t);
};

}  // namespace sky
