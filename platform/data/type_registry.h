#pragma once
// The type registry: for every component class that scene data may name, how to create it,
// its fields by name (read from and written to JSON) and its bindable methods.
//
// A class registers itself with a static `reflect` function:
//
//   void HelicopterController::reflect(TypeBuilder<HelicopterController>& t) {
//     t.field("TurnForce", &HelicopterController::TurnForce)
//      .field("ControlPanel", &HelicopterController::ControlPanel)   // Ref<ControlPanel>
//      .method("LiftUp", &HelicopterController::LiftUpPressed);
//   }
//   registry.add<HelicopterController>("HelicopterController");
//
// Field types are handled by FieldCodec<T> (field_codecs.h): numbers, bools, strings,
// vectors, colours, arrays, references to objects and components, assets and binding lists.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace sky {

using Json = nlohmann::json;
class LoadContext;

// The argument a binding passes to a method.
struct BindArg {
  enum class Kind { None, Object, Int, Bool, Float, String };
  Kind kind = Kind::None;
  Ref<SceneObject> object;
  int32_t i = 0;
  bool b = false;
  float f = 0.0f;
  std::string s;
};
const char* bindArgKindName(BindArg::Kind k);

struct FieldInfo {
  std::string name;
  // Reads the JSON value into the component; false with a message when the value is wrong.
  std::function<bool(Component&, const Json&, LoadContext&, std::string&)> read;
  // The current value as JSON (references as the path of their object, or null).
  std::function<Json(const Component&)> write;
};

struct MethodInfo {
  std::string name;
  BindArg::Kind arg = BindArg::Kind::None;
  std::function<void(Component&, const BindArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::function<std::shared_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const FieldInfo* findField(std::string_view n) const;
  const MethodInfo* findMethod(std::string_view n) const;
};

template <class T>
struct FieldCodec;  // specialised in field_codecs.h

// True for field types whose value is resolved after the whole tree is built (references and
// bindings): their codecs keep the address of the field until then.
template <class T>
inline constexpr bool kResolvesLate = false;

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    FieldInfo fi;
    fi.name = std::move(name);
    fi.read = [member](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
      return FieldCodec<F>::read(j, static_cast<T&>(c).*member, ctx, err);
    };
    fi.write = [member](const Component& c) {
      return FieldCodec<F>::write(static_cast<const T&>(c).*member);
    };
    info_.fields.push_back(std::move(fi));
    return *this;
  }

  // A field backed by a setter and a getter (a property such as an image's fill amount).
  template <class F>
  TypeBuilder& property(std::string name, F (T::*getter)() const, void (T::*setter)(F)) {
    // The value is read into a temporary, which a late fix-up would outlive.
    static_assert(!kResolvesLate<F>, "references and bindings must be plain fields");
    FieldInfo fi;
    fi.name = std::move(name);
    fi.read = [getter, setter](Component& c, const Json& j, LoadContext& ctx, std::string& err) {
      F v = (static_cast<T&>(c).*getter)();
      if (!FieldCodec<F>::read(j, v, ctx, err)) return false;
      (static_cast<T&>(c).*setter)(v);
      return true;
    };
    fi.write = [getter](const Component& c) {
      return FieldCodec<F>::write((static_cast<const T&>(c).*getter)());
    };
    info_.fields.push_back(std::move(fi));
    return *this;
  }

  TypeBuilder& method(std::string name, void (T::*fn)()) {
    return add(std::move(name), BindArg::Kind::None,
               [fn](Component& c, const BindArg&) { (static_cast<T&>(c).*fn)(); });
  }
  TypeBuilder& method(std::string name, void (T::*fn)(SceneObject*)) {
    return add(std::move(name), BindArg::Kind::Object, [fn](Component& c, const BindArg& a) {
      (static_cast<T&>(c).*fn)(a.object.get());
    });
  }
  TypeBuilder& method(std::string name, void (T::*fn)(int32_t)) {
    return add(std::move(name), BindArg::Kind::Int,
               [fn](Component& c, const BindArg& a) { (static_cast<T&>(c).*fn)(a.i); });
  }
  TypeBuilder& method(std::string name, void (T::*fn)(bool)) {
    return add(std::move(name), BindArg::Kind::Bool,
               [fn](Component& c, const BindArg& a) { (static_cast<T&>(c).*fn)(a.b); });
  }
  TypeBuilder& method(std::string name, void (T::*fn)(float)) {
    return add(std::move(name), BindArg::Kind::Float,
               [fn](Component& c, const BindArg& a) { (static_cast<T&>(c).*fn)(a.f); });
  }
  TypeBuilder& method(std::string name, void (T::*fn)(const std::string&)) {
    return add(std::move(name), BindArg::Kind::String,
               [fn](Component& c, const BindArg& a) { (static_cast<T&>(c).*fn)(a.s); });
  }

 private:
  TypeBuilder& add(std::string name, BindArg::Kind kind,
                   std::function<void(Component&, const BindArg&)> call) {
    info_.methods.push_back(MethodInfo{std::move(name), kind, std::move(call)});
    return *this;
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  // The registry that scene loading uses; the app fills it once at start-up.
  static TypeRegistry& global();

  // Registers T under name, with T::reflect(TypeBuilder<T>&) when T has one.
  template <class T>
  TypeInfo& add(const std::string& name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->create = [n = name]() {
      auto c = std::make_shared<T>();
      c->setTypeName(n);
      c->setFrameCallbacks(frameCallbacksOf<T>());
      return std::static_pointer_cast<Component>(c);
    };
    TypeBuilder<T> b(*info);
    if constexpr (requires { T::reflect(b); }) T::reflect(b);
    TypeInfo& ref = *info;
    byType_[std::type_index(typeid(T))] = name;
    types_[name] = std::move(info);
    return ref;
  }
  const TypeInfo* find(std::string_view name) const;
  // The registered name of a C++ component class, or nullptr when it was not registered.
  const std::string* nameOf(std::type_index type) const;
  // Creates a registered component, or nullptr for an unknown name.
  std::shared_ptr<Component> create(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types_;
  std::unordered_map<std::type_index, std::string> byType_;
};

// Adds a registered component by name to an object (code that builds objects by hand).
Component* addComponentByName(SceneObject& obj, std::string_view typeName);

}  // namespace sky
