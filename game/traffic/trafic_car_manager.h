#pragma once
// Marks an object as a traffic car; it has no fields and no behaviour of its own.
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class TraficCarManager : public Component {
 public:
  static void reflect(TypeBuilder<TraficCarManager>& t);
};

}  // namespace sky
