#pragma once
// MeshLook: how an object looks to the renderer: a simple shape, sized in metres, in its
// object's transform, with a colour and, for lamps and lights, an emissive colour that glows.
#include <optional>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

template <class T>
class TypeBuilder;

enum class MeshShape { Box, Cylinder, Sphere, Capsule, Plane, Quad, RoundBox };

const char* meshShapeName(MeshShape s);
// "box", "cylinder", "sphere", "capsule", "plane", "quad", "roundbox".
bool parseMeshShape(std::string_view name, MeshShape& out);

class MeshLook : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  // Box: the edge lengths; cylinder and capsule: diameter x, height y, diameter z; sphere:
  // the diameters; plane: x by z on the ground; quad: x by y facing forward; roundbox: a box
  // whose edges are rounded by a tenth of each side.
  Vec3 size{1.0f, 1.0f, 1.0f};
  // Alpha below 1 draws it see-through, after everything solid, and it casts no shadow (a
  // spinning rotor's blur).
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool emissive = false;
  Color emissiveColor{0.0f, 0.0f, 0.0f, 1.0f};
  // Seen at any distance: the distance fog leaves it alone (beacons over the goals).
  bool throughFog = false;

  // Turns the glow on with this colour (a lamp lit); clearEmissive turns it off.
  void setEmissive(const Color& c) {
    emissive = true;
    emissiveColor = c;
  }
  void clearEmissive() { emissive = false; }

  static void reflect(TypeBuilder<MeshLook>& t);
};

}  // namespace sky
