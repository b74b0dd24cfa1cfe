#pragma once
// BusLook: builds a bus's low-poly body under its object when it first comes into the tree,
// from a few figures per bus: a rounded body in the livery colour with a trim band and a
// roof cap, framed windows on one or two decks, the doors, a windscreen, headlights and
// bumpers, dark arches over the wheels, a mast with a hub and blades under the main rotor
// and the tail rotor, and a see-through disc beside each set of blades that the rotor's
// blur switch shows above a speed. Only looks: the colliders, the lamps the controls switch
// and the door the walkers head for stay as the bus's own objects, and the builder places
// its parts by them (the wheels, "door", "MainRotor" and "TailRotor" children).
//
// The body stands in a box `width` x `height` x `length` centred on the object, nose to +z.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

template <class T>
class TypeBuilder;

class BusLook : public Component {
 public:
  float length = 9.0f;
  float width = 2.5f;
  float height = 2.8f;
  Color livery{1.0f, 0.769f, 0.122f, 1.0f};  // #ffc41f
  Color trim{0.373f, 0.42f, 0.471f, 1.0f};   // #5f6b78
  Color roof{0.949f, 0.902f, 0.812f, 1.0f};  // #f2e6cf
  int32_t decks = 1;      // rows of windows: 1, or 2 for a double-decker
  int32_t windows = 5;    // panes along each side, per deck
  int32_t doors = 1;      // 1 at the "door" object, 2 adds one behind the rear axle
  float bonnet = 0.0f;    // metres of bonnet in front of the windscreen (0: a flat front)
  int32_t blades = 3;     // of the main rotor; the tail rotor has one fewer, at least two
  float rotorDiameter = 9.9f;
  bool skylights = false;  // glass panes along the roof

  void onCreate() override;

  static void reflect(TypeBuilder<BusLook>& t);

 private:
  bool built_ = false;
};

}  // namespace sky
