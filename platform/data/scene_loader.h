#pragma once
// Builds scene files (assets/scenes/*.json) and templates (assets/templates/NAME.json) into
// detached object trees, as SCENE data describes them: objects, transforms, components with
// their fields, template instances with overrides, then the references and bindings once the
// whole tree exists. Nothing runs yet: the engine adopts the trees and runs onCreate/onEnable.
//
// Bad data fails the load with one line "FILE: OBJECT/PATH: field NAME: what is wrong".
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/data/type_registry.h"

namespace sky {

class Engine;

class SceneLoader {
 public:
  explicit SceneLoader(std::filesystem::path assetsDir,
                       const TypeRegistry& types = TypeRegistry::global());

  // The roots of a scene file (a path relative to assets/scenes). Lines about damaged assets
  // left out go to warnings, when given.
  bool loadScene(const std::string& file, std::vector<std::shared_ptr<SceneObject>>& out,
                 std::string& error, std::vector<std::string>* warnings = nullptr) const;
  // A fresh instance of a named template.
  bool loadTemplate(const std::string& name, std::shared_ptr<SceneObject>& out,
                    std::string& error, std::vector<std::string>* warnings = nullptr) const;

  const std::filesystem::path& assetsDir() const { return assetsDir_; }

 private:
  std::filesystem::path assetsDir_;
  const TypeRegistry& types_;
};

// Reads assets/scenes/buildlist.json: {"scenes": ["startup.json", ...]}.
bool readBuildList(const std::filesystem::path& assetsDir, std::vector<std::string>& scenes,
                   std::string& error);

// Gives the engine its build list and the builders of scenes and templates from assetsDir,
// using the global type registry. Their warnings go to the engine's log.
bool installSceneData(Engine& engine, const std::filesystem::path& assetsDir, std::string& error);
// Only the builders, for a caller that sets its own build list.
void installSceneBuilders(Engine& engine, const std::filesystem::path& assetsDir);

}  // namespace sky
