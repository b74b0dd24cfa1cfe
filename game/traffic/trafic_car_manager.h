#pragma once
// Marks an object as a traffic car; it has no fields and no behaviour of its own.
#include "platform/core/component.h"
#include "platform/data/type_registry.h"

namespace sky {

class TraficCarManager : public Component {
 public:
  static void reflect(TypeBuilder<TraficCarManager>& t);
};

}  // namespace sky
