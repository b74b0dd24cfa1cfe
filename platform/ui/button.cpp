/*
 * Registers a button's interactable flag with the type registry, and its three events through
 * eventField.
 */
#include "platform/ui/button.h"

#include "platform/ui/event_fields.h"

namespace sky {

void Button::reflect(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable);
  eventField(t, "onPress", &Button::onPress);
  eventField(t, "onRelease", &Button::onRelease);
  eventField(t, "onClick", &Button::onClick);
}

}  // namespace sky
