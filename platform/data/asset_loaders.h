#pragma once
// Loaders for asset files that scene fields refer to by path (a SoundClip from a WAV file...),
// one per asset type. The module that owns the type registers its loader at start-up:
//
//   AssetLoaders::add<SoundClip>([](const std::filesystem::path& file, std::string& err) {
//     return loadSoundClip(file, err);   // nullptr with err set when it fails
//   }, IfDamaged::goOnWithout);
//
// A missing file always fails the scene (the scene names the wrong path). A file that is there
// but cannot be read fails it too, unless its type goes on without: a damaged sound leaves its
// field empty, with one warning line, and the game plays on silent there.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace sky {

enum class IfDamaged { failTheLoad, goOnWithout };

class AssetLoaders {
 public:
  template <class A>
  using Loader = std::function<std::shared_ptr<A>(const std::filesystem::path&, std::string& err)>;
  using AnyLoader =
      std::function<std::shared_ptr<void>(const std::filesystem::path&, std::string& err)>;

  // Registers (or replaces) the loader of asset type A.
  template <class A>
  static void add(Loader<A> loader, IfDamaged damaged = IfDamaged::failTheLoad) {
    set(std::type_index(typeid(A)),
        [fn = std::move(loader)](const std::filesystem::path& p, std::string& err) {
          return std::static_pointer_cast<void>(fn(p, err));
        },
        damaged);
  }
  template <class A>
  static void remove() {
    set(std::type_index(typeid(A)), nullptr);
  }
  // The loader of a type, or nullptr when none was registered.
  static const AnyLoader* find(std::type_index type);
  // What a load does when a file of this type is there but cannot be read.
  static IfDamaged ifDamaged(std::type_index type);

  // Remembers the path an asset came from, so a field holding it can be written back.
  static void rememberPath(const std::shared_ptr<const void>& asset, const std::string& path);
  // The assets-relative path of a loaded asset; empty for one not loaded from a file.
  static std::string pathOf(const void* asset);

 private:
  static void set(std::type_index type, AnyLoader loader,
                  IfDamaged damaged = IfDamaged::failTheLoad);
};

}  // namespace sky
