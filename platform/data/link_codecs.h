#pragma once
// Codecs of fields that link to other things (included by field_codecs.h):
//   Ref<SceneObject>, Ref<SomeComponent>  a path, resolved once the whole tree is built, so a
//                                         reference may point forward; null or "" = empty
//   std::vector<Ref<...>>                 an array of those
//   std::shared_ptr<SomeAsset>            a path relative to the assets folder
//   Event<>                               a list of bindings to methods or to setActive
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/load_context.h"
#include "platform/data/type_registry.h"

namespace sky {

template <class T>
inline constexpr bool kResolvesLate<Ref<T>> = true;
template <class T>
inline constexpr bool kResolvesLate<std::vector<T>> = kResolvesLate<T>;
template <>
inline constexpr bool kResolvesLate<Event<>> = true;

namespace detail {

// "[3]: ", the prefix of a message about one element of an array.
std::string indexPrefix(size_t i);
// A reference path from JSON: a string, or null / "" for an empty reference (path left empty).
bool readRefPath(const Json& j, std::string& path, std::string& err);
// What the error line calls the component a reference wants ("SoundSource").
std::string componentKindName(const TypeRegistry& types, std::type_index type);

template <class T>
bool resolveRef(LoadContext& ctx, const std::string& path, Ref<T>& out, std::string& err) {
  SceneObject* obj = ctx.resolve(path, err);
  if (obj == nullptr) return false;
  if constexpr (std::is_same_v<T, SceneObject>) {
    out = Ref<SceneObject>::from(obj);
  } else {
    static_assert(std::is_base_of_v<Component, T>, "references go to objects or components");
    T* c = obj->getComponent<T>();
    if (c == nullptr) {
      err = "'" + path + "' has no " + componentKindName(ctx.types(), typeid(T));
      return false;
    }
    out = Ref<T>::from(c);
  }
  return true;
}

template <class T>
Json refToJson(const Ref<T>& r) {
  T* p = r.get();
  if (p == nullptr) return nullptr;
  if constexpr (std::is_same_v<T, SceneObject>) {
    return p->path();
  } else {
    return p->object().path();
  }
}

}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
  static bool read(const Json& j, Ref<T>& v, LoadContext& ctx, std::string& err) {
    std::string path;
    if (!detail::readRefPath(j, path, err)) return false;
    if (path.empty()) {
      ctx.cancel(&v);
      v.reset();
      return true;
    }
    ctx.defer(&v, [&v, path](LoadContext& c, std::string& e) {
      return detail::resolveRef(c, path, v, e);
    });
    return true;
  }
  static Json write(const Ref<T>& v) { return detail::refToJson(v); }
};

template <class T>
struct FieldCodec<std::vector<Ref<T>>> {
  static bool read(const Json& j, std::vector<Ref<T>>& v, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) {
      err = "expected an array of paths";
      return false;
    }
    std::vector<std::string> paths(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!detail::readRefPath(j[i], paths[i], err)) {
        err = detail::indexPrefix(i) + err;
        return false;
      }
    }
    ctx.defer(&v, [&v, paths = std::move(paths)](LoadContext& c, std::string& e) {
      std::vector<Ref<T>> out(paths.size());
      for (size_t i = 0; i < paths.size(); ++i) {
        if (paths[i].empty()) continue;
        if (!detail::resolveRef(c, paths[i], out[i], e)) {
          e = detail::indexPrefix(i) + e;
          return false;
        }
      }
      v = std::move(out);
      return true;
    });
    return true;
  }
  static Json write(const std::vector<Ref<T>>& v) {
    Json a = Json::array();
    for (const auto& r : v) a.push_back(detail::refToJson(r));
    return a;
  }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>> {
  static bool read(const Json& j, std::shared_ptr<A>& v, LoadContext& ctx, std::string& err) {
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) {
      v.reset();
      return true;
    }
    if (!j.is_string()) {
      err = "expected an asset path (a string) or null";
      return false;
    }
    std::shared_ptr<A> asset = ctx.loadAsset<A>(j.get<std::string>(), err);
    // Empty err: a damaged file left out with a warning; the field stays empty.
    if (!asset && !err.empty()) return false;
    v = std::move(asset);
    return true;
  }
  static Json write(const std::shared_ptr<A>& v) {
    const std::string path = AssetLoaders::pathOf(v.get());
    return path.empty() ? Json(nullptr) : Json(path);
  }
};

// Bindings: [{"target": PATH, "component": TYPE, "method": NAME, "arg": {KIND: VALUE}},
//            {"target": PATH, "setActive": BOOL}]; "@self" is the object holding the field.
// Each handler is labelled "Component.Method(arg)" or "Object.setActive(true)".
template <>
struct FieldCodec<Event<>> {
  static bool read(const Json& j, Event<>& v, LoadContext& ctx, std::string& err);
  static Json write(const Event<>& v);
};

}  // namespace sky
