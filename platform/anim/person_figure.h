#pragma once
// PersonFigure: builds a walker's low-poly body under its object when it first comes into the
// tree: legs and arms on pivots that swing (WalkSwing), a body, a head with hair. Shirt, skin,
// trousers and hair come from the art palette, picked by a hash of the object's path and seed,
// so the same scene always dresses its people the same way and no two stops look alike.
// The figure stands in a box `height` tall centred on the object (where a capsule of that
// height would stand), facing the object's forward.
#include <cstdint>

#include "platform/core/component.h"

namespace sky {

template <class T>
class TypeBuilder;

class PersonFigure : public Component {
 public:
  float height = 1.7f;
  int32_t seed = 0;

  void onCreate() override;

  // The hash the colours are picked by: the object's path from the root, mixed with seed.
  uint32_t dressCode() const;

  static void reflect(TypeBuilder<PersonFigure>& t);

 private:
  bool built_ = false;
};

}  // namespace sky
