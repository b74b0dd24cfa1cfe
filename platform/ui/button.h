#pragma once
// Button: onPress when a pointer goes down on it, onRelease when that pointer comes up
// (wherever it is), onClick when it comes up over the same button. Nothing fires while it is
// not interactable, except the release that ends a press already fired, so hold-to-act
// handlers always see their end.
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sky {

template <class T>
class TypeBuilder;

class Button : public Component {
 public:
  static void reflect(TypeBuilder<Button>& t);

  bool interactable = true;
  Event<> onPress;
  Event<> onRelease;
  Event<> onClick;
};

}  // namespace sky
