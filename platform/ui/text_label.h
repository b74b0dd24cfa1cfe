#pragma once
// TextLabel: a line of text drawn in its object's rect.
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

template <class T>
class TypeBuilder;

// Stored by number in scene data: 0 upper left ... 4 middle centre ... 8 lower right.
enum class TextAlign : int32_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class TextLabel : public Component {
 public:
  static void reflect(TypeBuilder<TextLabel>& t);

  std::string text;
  Color color{0.0f, 0.0f, 0.0f, 1.0f};
  int32_t fontSize = 14;
  TextAlign alignment = TextAlign::MiddleCenter;
};

}  // namespace sky
