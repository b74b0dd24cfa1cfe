/*
 * Each step waits textSpeed, appends the character at count and starts a new routine for the next;
 * past the end it stops the component's routines.
 */
#include "game/flow/text_typing.h"

#include "platform/ui/text_label.h"

namespace sky {

void TextTyping::StartTyping(const std::string& s) {
  line = s;
  startRoutine(typing(line));
}

// Taken by value so that the suspended routine owns its text.
DelayedRoutine TextTyping::typing(std::string chars) {
  co_await wait(textSpeed);
  if (count >= 0 && static_cast<size_t>(count) < chars.size()) {
    if (TextLabel* label = text.get()) label->text.push_back(chars[static_cast<size_t>(count)]);
    count += 1;
    startRoutine(typing(chars));
  } else {
    stopAllRoutines();
  }
}

}  // namespace sky
