/*
 * Keeps two process-wide tables: one from asset type to its loader and damage policy, the other
 * from an asset's address to the path it came from. The path table holds weak pointers, so
 * remembering a path does not keep the asset alive. Neither table takes a lock.
 */
#include "platform/data/asset_loaders.h"

#include <unordered_map>
#include <utility>

namespace sky {
namespace {

struct LoaderEntry {
  AssetLoaders::AnyLoader load;
  IfDamaged damaged = IfDamaged::failTheLoad;
};
std::unordered_map<std::type_index, LoaderEntry>& loaders() {
  static std::unordered_map<std::type_index, LoaderEntry> table;
  return table;
}

struct PathEntry {
  std::weak_ptr<const void> asset;
  std::string path;
};
struct PathTable {
  std::unordered_map<const void*, PathEntry> entries;
  size_t sweepAt = 64;
};
PathTable& paths() {
  static PathTable table;
  return table;
}

}  // namespace

void AssetLoaders::set(std::type_index type, AnyLoader loader, IfDamaged damaged) {
  if (loader) {
    loaders()[type] = LoaderEntry{std::move(loader), damaged};
  } else {
    loaders().erase(type);
  }
}

const AssetLoaders::AnyLoader* AssetLoaders::find(std::type_index type) {
  const auto it = loaders().find(type);
  // The pointer leads into the table: removing the type ends its life, and registering again
  // changes the loader behind it.
  return it == loaders().end() ? nullptr : &it->second.load;
}

IfDamaged AssetLoaders::ifDamaged(std::type_index type) {
  const auto it = loaders().find(type);
  return it == loaders().end() ? IfDamaged::failTheLoad : it->second.damaged;
}

void AssetLoaders::rememberPath(const std::shared_ptr<const void>& asset, const std::string& path) {
  if (!asset) return;
  PathTable& t = paths();
  // Drop entries of assets that are gone now and then, so the table never grows without bound.
  if (t.entries.size() >= t.sweepAt) {
    std::erase_if(t.entries, [](const auto& kv) { return kv.second.asset.expired(); });
    // If 10 of 64 entries survive, the next sweep waits for 2 * 10 + 64 = 84, which spreads the
    // cost of sweeping over many inserts.
    t.sweepAt = 2 * t.entries.size() + 64;
  }
  t.entries[asset.get()] = PathEntry{asset, path};
}

std::string AssetLoaders::pathOf(const void* asset) {
  if (asset == nullptr) return {};
  const auto& entries = paths().entries;
  const auto it = entries.find(asset);
  // An expired entry may share its address with a newer object that was never loaded.
  if (it == entries.end() || it->second.asset.lock().get() != asset) return {};
  return it->second.path;
}

}  // namespace sky
