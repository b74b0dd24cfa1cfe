#pragma once
// Scene data names a mesh shape by word ("cylinder"), not by number.
#include "platform/data/field_codecs.h"
#include "platform/look/mesh_look.h"

namespace sky {

template <>
struct FieldCodec<MeshShape> {
  static bool read(const Json& j, MeshShape& v, LoadContext&, std::string& err) {
    if (j.is_string() && parseMeshShape(j.get<std::string>(), v)) return true;
    err = "expected a shape: box, cylinder, sphere, capsule, plane, quad or roundbox";
    return false;
  }
  static Json write(MeshShape v) { return meshShapeName(v); }
};

}  // namespace sky
