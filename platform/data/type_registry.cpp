/*
 * Looks up component types by registered name or C++ class, creates them, and finds their fields
 * and methods by name. Scene loading uses global(), which add() must have filled before a lookup
 * can succeed; a failed lookup gives null.
 */
#include "platform/data/type_registry.h"

namespace sky {

const char* bindArgKindName(BindArg::Kind k) {
  switch (k) {
    case BindArg::Kind::None: return "none";
    case BindArg::Kind::Object: return "object";
    case BindArg::Kind::Int: return "int";
    case BindArg::Kind::Bool: return "bool";
    case BindArg::Kind::Float: return "float";
    case BindArg::Kind::String: return "string";
  }
  // Reached only with a value outside the enum; without a default case, compilers can warn about
  // an unhandled kind.
  return "none";
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (const auto& f : fields) {
    if (f.name == n) return &f;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
  for (const auto& m : methods) {
    if (m.name == n) return &m;
  }
  return nullptr;
}

TypeRegistry& TypeRegistry::global() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  const auto it = types_.find(name);
  // The TypeInfo sits behind a unique_ptr, so this pointer survives adding other types but not
  // registering the same name again.
  return it == types_.end() ? nullptr : it->second.get();
}

const std::string* TypeRegistry::nameOf(std::type_index type) const {
  const auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : &it->second;
}

std::shared_ptr<Component> TypeRegistry::create(std::string_view name) const {
  const TypeInfo* info = find(name);
  return info != nullptr && info->create ? info->create() : nullptr;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(types_.size());
  for (const auto& [name, info] : types_) out.push_back(name);
  return out;
}

Component* addComponentByName(SceneObject& obj, std::string_view typeName) {
  auto c = TypeRegistry::global().create(typeName);
  if (!c) return nullptr;
  return obj.attachComponent(std::move(c));
}

}  // namespace sky
