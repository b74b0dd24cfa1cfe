#pragma once
// PopIn: each time its object shows, it grows from `from` of its size to its full size over
// `seconds` on the unscaled clock, eased out (a dialog's panel appearing, also over a paused
// game). Only the drawing changes: the UI hit-tests by layout, which scale does not touch.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

template <class T>
class TypeBuilder;

class PopIn : public Component {
 public:
  float from = 0.9f;
  float seconds = 0.15f;

  void onEnable() override;
  void onFrame() override;

  // The scale the object shows at after `elapsed` seconds of growing.
  float scaleAt(float elapsed) const;

  static void reflect(TypeBuilder<PopIn>& t);

 private:
  void show(float scale);

  Vec3 fullScale_{1.0f};  // as authored, taken the first time it shows
  bool haveFullScale_ = false;
  float elapsed_ = 0.0f;
  bool growing_ = false;
};

}  // namespace sky
