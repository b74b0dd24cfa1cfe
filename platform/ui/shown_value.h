#pragma once
// A label that shows a value, written again only when the value changes: HUD read-outs run
// every frame, their numbers change a few times a second. Anyone else may write the label too;
// its text is then not the one written last, and the next show writes it again.
#include <string>

#include "platform/ui/text_label.h"

namespace sky {

template <class Value>
class ShownValue {
 public:
  // Puts make() on the label unless the label still carries what make() gave for `value`
  // (make must depend on nothing but value).
  template <class Make>
  void show(TextLabel& label, const Value& value, Make&& make) {
    if (written_ && value == value_ && label.text == text_) return;
    label.text = make();
    text_ = label.text;
    value_ = value;
    written_ = true;
  }

 private:
  std::string text_;
  Value value_{};
  bool written_ = false;
};

}  // namespace sky
