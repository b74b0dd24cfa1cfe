#pragma once
// Object paths, the one set of rules for the scene, the loader's references and the driver:
//
// - a path is object names joined by '/': "HUD/Speedometer/Needle";
// - "name#i" picks the i-th (from 0) of the siblings called name: "Targets/Recv#1" is the
//   second "Recv"; "name#0" is the same as "name"; an index past the last one finds nothing;
//   a '#' not followed by digits only is part of the name ("Level#", "#a");
// - empty segments and "." segments stay where the walk is: "A//B", "/A/B/", "./A/B" and
//   "A/./B" all mean "A/B";
// - a path with no names left is the object the walk starts from ("" or "." below an object)
//   and nothing when the walk starts from a list of roots;
// - inactive objects are found like active ones.
#include <memory>
#include <string_view>
#include <vector>

namespace sky {

class SceneObject;

// The path below root.
SceneObject* findBelow(const SceneObject& root, std::string_view path);
// The path from a list of roots: its first name is one of them.
SceneObject* findAmong(const std::vector<std::shared_ptr<SceneObject>>& roots, std::string_view path);

}  // namespace sky
