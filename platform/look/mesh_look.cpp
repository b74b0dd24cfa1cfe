/*
 * Translates mesh shapes to and from their words in scene data, and registers the fields of
 * MeshLook.
 */
#include "platform/look/mesh_look.h"

#include "platform/look/mesh_shape_codec.h"

namespace sky {

namespace {
// parseMeshShape tries just these, so a new shape must be added here as well as to the switch, or
// its word will not parse.
constexpr MeshShape kShapes[] = {MeshShape::Box,     MeshShape::Cylinder, MeshShape::Sphere,
                                 MeshShape::Capsule, MeshShape::Plane,    MeshShape::Quad,
                                 MeshShape::RoundBox};
}

const char* meshShapeName(MeshShape s) {
  switch (s) {
    case MeshShape::Box: return "box";
    case MeshShape::Cylinder: return "cylinder";
    case MeshShape::Sphere: return "sphere";
    case MeshShape::Capsule: return "capsule";
    case MeshShape::Plane: return "plane";
    case MeshShape::Quad: return "quad";
    case MeshShape::RoundBox: return "roundbox";
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return "box";
}

// The match is exact, so "Box" fails; on failure `out` keeps its value.
bool parseMeshShape(std::string_view name, MeshShape& out) {
  for (MeshShape s : kShapes) {
    if (name == meshShapeName(s)) {
      out = s;
      return true;
    }
  }
  return false;
}

void MeshLook::reflect(TypeBuilder<MeshLook>& t) {
  t.field("shape", &MeshLook::shape)
      .field("size", &MeshLook::size)
      .field("color", &MeshLook::color)
      .field("emissive", &MeshLook::emissive)
      .field("emissiveColor", &MeshLook::emissiveColor)
      .field("throughFog", &MeshLook::throughFog);
}

}  // namespace sky
