#pragma once
// The game flags: static booleans shared by the scripts of the level scene. They belong to no
// scene object and keep their values across scene loads; the flags holder (a `Constants` on an
// object of the level scene) clears them before its first frame.
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class Constants : public Component {
 public:
  // GameFlags
  static inline bool LevelOver = false;    // the level's outcome is decided
  static inline bool starttime = false;    // the level countdown runs
  static inline bool tiltcontrol = false;  // the player steers by tilting the device

  // Every flag back to false.
  static void ClearFlags();

  void onFirstFrame() override;

  static void reflect(TypeBuilder<Constants>&) {}
};

}  // namespace sky
