#pragma once
// The city's dressing, for the screen only: kerbs and pavements, road markings, crossings,
// lamps, trees, parked cars and the hills round the city are made by the renderer from the few
// figures here (the street grid), and each building's windows and roof from its Facade. None of
// it collides or takes part in the game; the headless runs never build it.
#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace sky {

template <class T>
class TypeBuilder;

class CityDressing : public Component {
 public:
  int32_t lines = 7;       // street lines per axis, centred on the origin
  float pitch = 60.0f;     // from one street line to the next
  float street = 22.0f;    // street width, kerb to kerb
  int32_t seed = 1;        // where lamps, trees and cars fall

  CityDressing();
  // Unique for each dressing made in this process: the renderer rebuilds its mesh when it
  // meets a new one (a scene reload makes a new component, which may reuse an address).
  uint64_t serial() const { return serial_; }

  static void reflect(TypeBuilder<CityDressing>& t);

 private:
  uint64_t serial_;
};

// How a building is dressed. Its MeshLook box is the body; the crown (a tower's set-back top,
// a block's parapet and roof clutter, a house's pitched roof) fills the `crown` metres above
// the body, inside the building's collider.
class Facade : public Component {
 public:
  std::string kind = "block";  // "tower", "block", "shop", "house", "school"
  float crown = 0.0f;
  int32_t seed = 0;

  static void reflect(TypeBuilder<Facade>& t);
};

}  // namespace sky
