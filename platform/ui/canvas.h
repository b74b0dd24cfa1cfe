#pragma once
// Canvas: the root of a UI tree. It fills the screen wherever it sits in the scene; canvases
// draw in ascending sortOrder (ties in tree order), so a higher one draws on top and takes the
// presses first. A canvas below another one is a layer of its own, not part of its parent's.
#include <cstdint>

#include "platform/core/component.h"

namespace sky {

template <class T>
class TypeBuilder;

class Canvas : public Component {
 public:
  static void reflect(TypeBuilder<Canvas>& t);

  int32_t sortOrder = 0;
};

}  // namespace sky
