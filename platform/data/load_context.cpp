/*
 * Keeps the state of one load: the current place, queued fix-ups, cached assets and warnings.
 * Codecs call in while the tree is being built; each deferred fix-up takes a copy of the place, so
 * when runFixups replays the queue, paths resolve in the scope, and errors name the field, that
 * were current when the value was read.
 */
#include "platform/data/load_context.h"

namespace sky {
LoadContext::LoadContext(std::filesystem::path assetsDir, const TypeRegistry& types)
    : assetsDir_(std::move(assetsDir)), types_(types) {}

std::string LoadContext::errorLine(std::string_view message) const {
  std::string out;
  auto part = [&out](std::string_view s) {
    if (s.empty()) return;
    if (!out.empty()) out += ": ";
    out += s;
  };
  if (place_.file) part(*place_.file);
  part(place_.objectPath);
  if (!place_.field.empty()) part("field " + place_.field);
  part(message);
  return out;
}

SceneObject* LoadContext::resolve(std::string_view path, std::string& err) const {
  SceneObject* found = nullptr;
  if (place_.scope.root != nullptr) {
    // A template root takes precedence over scene roots. The path "." means the scope's own root,
    // so among several scene roots it finds nothing.
    found = findBelow(*place_.scope.root, path);
  } else if (place_.scope.roots != nullptr && path != ".") {
    found = findAmong(*place_.scope.roots, path);
  }
  if (found == nullptr) {
    err = "dangling reference: nothing at '" + std::string(path) + "'";
    if (place_.scope.root != nullptr) err += " below the template root";
  }
  return found;
}

void LoadContext::defer(const void* key, Fixup fn) {
  if (key != nullptr) {
    cancel(key);
    pendingByKey_[key] = pending_.size();
  }
  pending_.push_back(Pending{place_, std::move(fn)});
}

void LoadContext::cancel(const void* key) {
  const auto it = pendingByKey_.find(key);
  if (it == pendingByKey_.end()) return;
  // The slot is blanked, not erased, because pendingByKey_ stores indexes into pending_ that
  // erasing would shift.
  pending_[it->second].fn = nullptr;
  pendingByKey_.erase(it);
}

bool LoadContext::runFixups(std::string& errorLineOut) {
  PlaceGuard keep(*this);
  // Index loop: a fix-up may defer another one.
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (!pending_[i].fn) continue;
    // Moved out before the call: a fix-up that defers another may reallocate pending_ and would
    // destroy the function while it runs.
    Fixup fn = std::move(pending_[i].fn);
    place_ = pending_[i].place;
    std::string err;
    if (!fn(*this, err)) {
      errorLineOut = errorLine(err);
      return false;
    }
  }
  pending_.clear();
  pendingByKey_.clear();
  return true;
}

std::shared_ptr<void> LoadContext::loadAny(std::type_index type, const std::string& relPath,
                                           std::string& err) {
  const auto key = std::make_pair(type, relPath);
  if (const auto it = assets_.find(key); it != assets_.end()) {
    err.clear();
    return it->second;
  }
  const AssetLoaders::AnyLoader* loader = AssetLoaders::find(type);
  if (loader == nullptr) {
    err = "no loader for this kind of asset ('" + relPath + "')";
    return nullptr;
  }
  const std::filesystem::path rel(relPath);
  if (rel.is_absolute() || rel.has_root_name()) {
    err = "asset path '" + relPath + "' must be relative to the assets folder";
    return nullptr;
  }
  std::string why;
  const std::filesystem::path file = assetsDir_ / rel;
  std::shared_ptr<void> asset = (*loader)(file, why);
  if (!asset) {
    err = "asset '" + relPath + "' could not be loaded" + (why.empty() ? "" : ": " + why);
    std::error_code ec;
    // An absent file stays an error even for types that go on without; a file that exists but
    // fails to load is cached as nullptr, so later requests return at the lookup above with err
    // empty.
    if (AssetLoaders::ifDamaged(type) == IfDamaged::goOnWithout &&
        std::filesystem::is_regular_file(file, ec)) {
      warnings_.push_back(errorLine(err + "; going on without it"));
      err.clear();
      assets_.emplace(key, nullptr);
    }
    return nullptr;
  }
  AssetLoaders::rememberPath(asset, relPath);
  assets_.emplace(key, asset);
  return asset;
}

}  // namespace sky
