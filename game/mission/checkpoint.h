#pragma once
// One zone of a checkpoint route: when anything enters its trigger it calls its callbacks.
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class Checkpoint : public Component {
 public:
  Event<> CheckpointActivated;

  void onTriggerBegin(const Collision& other) override;

  static void reflect(TypeBuilder<Checkpoint>& t);
};

}  // namespace sky
