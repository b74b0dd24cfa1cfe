#include "platform/anim/animator.h"

#include "platform/data/field_codecs.h"

namespace sky {

void Animator::setBool(std::string_view name, bool value) {
  const auto it = bools_.find(name);
  if (it != bools_.end()) {
    it->second = value;
  } else {
    bools_.emplace(std::string(name), value);
  }
}

bool Animator::getBool(std::string_view name) const {
  const auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

// Parameters come from the scripts at run time; there is nothing for scene data to set.
void Animator::reflect(TypeBuilder<Animator>&) {}

}  // namespace sky
