#pragma once
// Small builders for scene JSON: objects, components, bindings and UI rects. Keys keep their
// insertion order so the written files read top-down and stay byte-identical run to run.
#include <cmath>
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

namespace level {

using J = nlohmann::ordered_json;

struct V3 {
  double x = 0, y = 0, z = 0;
};

// Rounded to millimetres so the files never carry float noise.
inline double mm(double v) {
  // For example 1.23456 becomes 1.235. A tiny negative such as -0.0004 rounds to negative zero,
  // which compares equal to 0.0 and is replaced by plain zero.
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;  // no "-0"
}
inline J vec(V3 v) { return J::array({mm(v.x), mm(v.y), mm(v.z)}); }
inline J vec2(double x, double y) { return J::array({mm(x), mm(y)}); }

inline J object(const std::string& name) {
  J o;
  o["name"] = name;
  return o;
}
inline J& at(J& o, V3 p) {
  o["position"] = vec(p);
  return o;
}
inline J& rot(J& o, V3 eulerDeg) {
  o["rotation"] = vec(eulerDeg);
  return o;
}
inline J& tag(J& o, const std::string& t) {
  o["tag"] = t;
  return o;
}
inline J& inactive(J& o) {
  o["active"] = false;
  return o;
}
inline J& add(J& o, J component) {
  // The first call finds no "components" key: indexing creates a null and push_back turns it into
  // an array. Nodes without components therefore carry no empty list, and the same holds for
  // children.
  o["components"].push_back(std::move(component));
  return o;
}
inline J& child(J& o, J c) {
  o["children"].push_back(std::move(c));
  return o;
}

inline J component(const std::string& type, J fields = J::object()) {
  J c;
  c["type"] = type;
  // A component without settings is written with its type alone.
  if (!fields.empty()) c["fields"] = std::move(fields);
  return c;
}
// Builds a new object instead of adding a key, so that "enabled" comes before "fields" in the
// ordered output.
inline J disabled(J c) {
  J out;
  out["type"] = c["type"];
  out["enabled"] = false;
  if (c.contains("fields")) out["fields"] = c["fields"];
  return out;
}

// ---- looks and colliders ----
inline J meshLook(const std::string& shape, V3 size, const std::string& color) {
  return component("MeshLook", {{"shape", shape}, {"size", vec(size)}, {"color", color}});
}
inline J glowLook(const std::string& shape, V3 size, const std::string& color) {
  return component("MeshLook", {{"shape", shape}, {"size", vec(size)}, {"color", color},
                                {"emissive", true}, {"emissiveColor", color}});
}
inline J boxCollider(V3 size, bool trigger = false, V3 center = {}) {
  J f{{"size", vec(size)}};
  // The centre and the trigger flag are written only when they differ from zero and false.
  if (center.x != 0 || center.y != 0 || center.z != 0) f["center"] = vec(center);
  if (trigger) f["isTrigger"] = true;
  return component("BoxCollider", std::move(f));
}

// ---- bindings ----
inline J call(const std::string& target, const std::string& comp, const std::string& method) {
  return J{{"target", target}, {"component", comp}, {"method", method}};
}
inline J callSelf(const std::string& target, const std::string& comp, const std::string& method) {
  J b = call(target, comp, method);
  // The "@self" marker takes the place of a fixed path, so the same binding can be used on many
  // objects.
  b["arg"] = J{{"object", "@self"}};
  return b;
}
inline J callBool(const std::string& target, const std::string& comp, const std::string& method,
                  bool v) {
  J b = call(target, comp, method);
  b["arg"] = J{{"bool", v}};
  return b;
}
inline J setActive(const std::string& target, bool on) {
  return J{{"target", target}, {"setActive", on}};
}
inline J list(std::initializer_list<J> items) {
  // Starting from an explicit array keeps an empty list as [] where a default J would stay null.
  J a = J::array();
  for (const auto& i : items) a.push_back(i);
  return a;
}

// ---- UI ----
// A rect pinned at one anchor point (fractions of the parent), offset and sized in reference
// pixels, pivot at its centre.
inline J uiRect(double ax, double ay, double px, double py, double w, double h) {
  return component("UiRect", {{"anchorMin", vec2(ax, ay)},
                              {"anchorMax", vec2(ax, ay)},
                              {"pivot", vec2(0.5, 0.5)},
                              {"anchoredPosition", vec2(px, py)},
                              {"sizeDelta", vec2(w, h)}});
}
inline J uiStretch() {
  return component("UiRect", {{"anchorMin", vec2(0, 0)},
                              {"anchorMax", vec2(1, 1)},
                              {"pivot", vec2(0.5, 0.5)},
                              {"anchoredPosition", vec2(0, 0)},
                              {"sizeDelta", vec2(0, 0)}});
}
inline J image(const std::string& color, bool raycast = true) {
  J f{{"color", color}};
  if (!raycast) f["raycastTarget"] = false;
  return component("Image", std::move(f));
}
// A rect image with rounded corners (radius in reference pixels), optionally casting a soft
// shadow below it.
inline J roundImage(const std::string& color, double radius, bool raycast = true, bool shadow = false) {
  J c = image(color, raycast);
  c["fields"]["radius"] = radius;
  if (shadow) c["fields"]["shadow"] = true;
  return c;
}
inline J label(const std::string& text, int fontSize, const std::string& color = "#ffffff") {
  return component("TextLabel", {{"text", text}, {"color", color}, {"fontSize", fontSize}});
}

}  // namespace level
