#pragma once
// Reading a driver command's arguments: numbers written out in full, and the scene objects and
// registered components that paths and names point at.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/driver/session.h"

namespace sky {
class Component;
class SceneObject;
struct TypeInfo;
}  // namespace sky

namespace sky::app {

// The whole text as a finite decimal number.
bool readDouble(const std::string& s, double& out);
// The whole text as a decimal whole number.
bool readInt(const std::string& s, int64_t& out);

// The object at `path`, or null with the error reply in `error`.
SceneObject* objectAt(DriverSession& s, const std::string& path, nlohmann::json& error);

// The component named `component` on the object at `path` and its registered type, or null
// with the error reply in `error`.
Component* registeredComponent(DriverSession& s, const std::string& path, const std::string& component,
                               const TypeInfo*& type, nlohmann::json& error);

}  // namespace sky::app
