#pragma once
// LoadContext: what field codecs see while a scene or template file is being built.
//
// - the place: file, object path and field (for error lines), the object that owns the field
//   ("@self") and the scope where reference paths resolve (the scene's roots, or the root of
//   the template whose file wrote the value);
// - fix-ups deferred until the whole tree exists, so a reference may point forward;
// - the assets folder and a per-load asset cache, so one path is loaded once per load.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/object_path.h"
#include "platform/core/scene_object.h"
#include "platform/data/asset_loaders.h"
#include "platform/data/type_registry.h"

namespace sky {

// Where reference paths resolve: the roots of a scene file, or a template instance's root.
struct RefScope {
  const std::vector<std::shared_ptr<SceneObject>>* roots = nullptr;
  SceneObject* root = nullptr;
};

class LoadContext {
 public:
  struct Place {
    std::shared_ptr<const std::string> file;
    std::string objectPath;
    std::string field;
    SceneObject* self = nullptr;
    RefScope scope;
  };
  using Fixup = std::function<bool(LoadContext&, std::string& err)>;

  LoadContext(std::filesystem::path assetsDir, const TypeRegistry& types);

  const TypeRegistry& types() const { return types_; }
  const std::filesystem::path& assetsDir() const { return assetsDir_; }

  Place& place() { return place_; }
  const Place& place() const { return place_; }
  SceneObject* self() const { return place_.self; }

  // "FILE: OBJECT/PATH: field NAME: message" for the current place; empty parts are left out.
  std::string errorLine(std::string_view message) const;

  // The object at path in the current scope, or nullptr with err set (a dangling reference).
  SceneObject* resolve(std::string_view path, std::string& err) const;

  // Runs fn once the whole tree is built, at the current place. A later defer (or cancel) with
  // the same key, the address of a field, replaces it: the value written last wins. The field
  // must live until runFixups (the builder keeps the trees alive).
  void defer(const void* key, Fixup fn);
  void cancel(const void* key);
  // Runs the fix-ups in order; false with the error line of the first one that fails.
  bool runFixups(std::string& errorLine);

  // The asset of type A at a path relative to the assets folder; nullptr with err set when
  // there is no loader for A or loading fails. Loaded once per LoadContext. A damaged file of a
  // type that goes on without (see AssetLoaders) gives nullptr with err empty and one warning.
  template <class A>
  std::shared_ptr<A> loadAsset(const std::string& relPath, std::string& err) {
    return std::static_pointer_cast<A>(loadAny(std::type_index(typeid(A)), relPath, err));
  }

  // Lines about assets left out of this load ("FILE: OBJECT: field NAME: asset ... ").
  const std::vector<std::string>& warnings() const { return warnings_; }

 private:
  struct Pending {
    Place place;
    Fixup fn;
  };
  std::shared_ptr<void> loadAny(std::type_index type, const std::string& relPath,
                                std::string& err);

  std::filesystem::path assetsDir_;
  const TypeRegistry& types_;
  Place place_;
  std::vector<Pending> pending_;
  std::unordered_map<const void*, size_t> pendingByKey_;
  // A damaged asset left out is kept as nullptr, so its warning shows once per load.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> assets_;
  std::vector<std::string> warnings_;
};

// Saves the context's place and puts it back when it goes out of scope.
class PlaceGuard {
 public:
  explicit PlaceGuard(LoadContext& ctx) : ctx_(ctx), saved_(ctx.place()) {}
  ~PlaceGuard() { ctx_.place() = std::move(saved_); }
  PlaceGuard(const PlaceGuard&) = delete;
  PlaceGuard& operator=(const PlaceGuard&) = delete;

 private:
  LoadContext& ctx_;
  LoadContext::Place saved_;
};

}  // namespace sky
