#pragma once
// Types a string into a text label one character at a time, at a fixed interval of game time.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {
class TextLabel;
}

namespace sky {

class TextTyping : public Component {
 public:
  Ref<TextLabel> text;
  float textSpeed = 0.05f;
  int32_t count = 0;  // never reset: a later string continues from here
  std::string line;

  void StartTyping(const std::string& s);

  static void reflect(TypeBuilder<TextTyping>& t);

 private:
  DelayedRoutine typing(std::string chars);
};

}  // namespace sky
