#pragma once
// Animator: named bool parameters that scripts set ("iswalk") and the renderer reads to pick a
// motion. A parameter never set reads false.
#include <map>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace sky {

template <class T>
class TypeBuilder;

class Animator : public Component {
 public:
  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;
  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }

  static void reflect(TypeBuilder<Animator>& t);

 private:
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace sky
