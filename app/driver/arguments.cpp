/*
 * Reads numbers strictly and finds the objects and components that arguments name. A failed lookup
 * gives null and a finished error reply, which a handler can return as it is.
 */
#include "app/driver/arguments.h"

#include <charconv>
#include <cmath>

#include "app/driver/replies.h"
#include "platform/data/type_registry.h"

namespace sky::app {

bool readDouble(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // Parsing stops at the first character it can't use, so the end check refuses "12abc". It also
  // accepts "inf" and "nan", which isfinite turns away.
  return ec == std::errc{} && p == s.data() + s.size() && std::isfinite(out);
}

bool readInt(const std::string& s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // "-5" is read, while "+5", " 5", "5.0" and values beyond 64 bits are refused.
  return ec == std::errc{} && p == s.data() + s.size();
}

SceneObject* objectAt(DriverSession& s, const std::string& path, nlohmann::json& error) {
  SceneObject* o = s.engine.scene().findPath(path);
  if (o == nullptr) error = replyError("no object at path '" + path + "'");
  return o;
}

Component* registeredComponent(DriverSession& s, const std::string& path, const std::string& component,
                               const TypeInfo*& type, nlohmann::json& error) {
  SceneObject* o = objectAt(s, path, error);
  if (o == nullptr) return nullptr;
  Component* c = o->getComponent(component);
  if (c == nullptr) {
    error = replyError("no component '" + component + "' on '" + path + "'");
    return nullptr;
  }
  // Looked up by the component's own type name, not by the word asked for.
  type = TypeRegistry::global().find(c->typeName());
  if (type == nullptr) {
    error = replyError("component '" + component + "' is not registered");
    return nullptr;
  }
  return c;
}

}  // namespace sky::app
