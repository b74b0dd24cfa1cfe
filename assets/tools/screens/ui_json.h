#pragma once
// Builders for the screens' scene JSON: objects, UI rects, labels, images, buttons with their
// bindings, dialogs and the sound player. Keys keep insertion order so the files read top-down
// and come out byte-identical on every run.
#include <cmath>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace screens {

using J = nlohmann::ordered_json;

struct Rect {
  double ax = 0.5, ay = 0.5;  // anchor point (fractions of the parent)
  double x = 0, y = 0;        // offset of the centre from it, reference pixels
  double w = 100, h = 100;
};
// Stretched over the whole parent.
inline constexpr Rect kFill{-1, -1, 0, 0, 0, 0};

inline double tidy(double v) {
  const double r = std::round(v * 1000.0) / 1000.0;
  return r == 0.0 ? 0.0 : r;
}

inline J object(const std::string& name) { return J{{"name", name}}; }
inline J& hide(J& o) {
  o["active"] = false;
  return o;
}
inline J& add(J& o, J component) {
  o["components"].push_back(std::move(component));
  return o;
}
inline J& child(J& o, J c) {
  o["children"].push_back(std::move(c));
  return o;
}
inline J component(const std::string& type, J fields = J::object()) {
  J c{{"type", type}};
  if (!fields.empty()) c["fields"] = std::move(fields);
  return c;
}

inline J uiRect(const Rect& r) {
  if (r.ax < 0) {
    return component("UiRect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 0.5}},
                                {"sizeDelta", {0, 0}}, {"anchoredPosition", {0, 0}}});
  }
  return component("UiRect", {{"anchorMin", {r.ax, r.ay}}, {"anchorMax", {r.ax, r.ay}},
                              {"pivot", {0.5, 0.5}}, {"sizeDelta", {tidy(r.w), tidy(r.h)}},
                              {"anchoredPosition", {tidy(r.x), tidy(r.y)}}});
}
inline J image(const J& color, bool takesPresses = true) {
  J f{{"color", color}};
  if (!takesPresses) f["raycastTarget"] = false;
  return component("Image", std::move(f));
}
inline J label(const std::string& text, int size, const std::string& color) {
  return component("TextLabel", {{"text", text}, {"fontSize", size}, {"color", color}});
}

// A UI object with a rect and, when given, a background colour.
inline J panel(const std::string& name, const Rect& r, const J& color = nullptr) {
  J o = object(name);
  add(o, uiRect(r));
  if (!color.is_null()) add(o, image(color));
  return o;
}
inline J text(const std::string& name, const Rect& r, const std::string& s, int size,
              const std::string& color = "#ffffff") {
  J o = object(name);
  add(o, uiRect(r));
  add(o, label(s, size, color));
  return o;
}

// --- bindings ---
inline J call(const std::string& target, const std::string& comp, const std::string& method) {
  return J{{"target", target}, {"component", comp}, {"method", method}};
}
inline J callSelf(const std::string& target, const std::string& comp, const std::string& method) {
  J b = call(target, comp, method);
  b["arg"] = J{{"object", "@self"}};
  return b;
}
inline J callInt(const std::string& target, const std::string& comp, const std::string& method,
                 int v) {
  J b = call(target, comp, method);
  b["arg"] = J{{"int", v}};
  return b;
}
inline J setActive(const std::string& target, bool on) {
  return J{{"target", target}, {"setActive", on}};
}

struct Binds {
  J press = J::array();
  J release = J::array();
  J click = J::array();
};
// A coloured button with a centred caption.
inline J button(const std::string& name, const Rect& r, const J& color,
                const std::string& caption, int size, Binds b) {
  J o = panel(name, r, color);
  J f = J::object();
  if (!b.press.empty()) f["onPress"] = std::move(b.press);
  if (!b.release.empty()) f["onRelease"] = std::move(b.release);
  if (!b.click.empty()) f["onClick"] = std::move(b.click);
  add(o, component("Button", std::move(f)));
  if (!caption.empty()) add(o, label(caption, size, "#ffffff"));
  return o;
}

inline J canvas(const std::string& name, int sortOrder) {
  J o = object(name);
  add(o, component("Canvas", {{"sortOrder", sortOrder}}));
  return o;
}

// The scene's sound player: clicks on "Effects", the radio source unused on the screens.
inline J soundManager() {
  J sm = object("SoundManager");
  add(sm, component("SoundManager", {{"source1", "SoundManager/Radio"},
                                     {"source2", "SoundManager/Effects"},
                                     {"buttonclick", "sound/click.wav"}}));
  J radio = object("Radio");
  add(radio, component("SoundSource", {{"volume", 0.6}}));
  child(sm, std::move(radio));
  J fx = object("Effects");
  add(fx, component("SoundSource", {{"volume", 1.0}}));
  child(sm, std::move(fx));
  return sm;
}

// A full-screen dim layer holding a centred panel: the dialog's first child is the panel, the
// panel's first child its message label.
inline J dialog(const std::string& name, double w, double h, const std::string& message) {
  J d = panel(name, kFill, J::array({0, 0, 0, 0.6}));
  hide(d);
  J p = panel("Panel", Rect{0.5, 0.5, 0, 0, w, h}, "#f4f4f4");
  child(p, text("Message", Rect{0.5, 0.5, 0, h / 2 - 110, w - 60, 140}, message, 30, "#202020"));
  child(d, std::move(p));
  return d;
}
inline J& dialogPanel(J& d) { return d["children"][0]; }

// "Loading..." over everything, hidden until a screen leaves.
inline J loadingOverlay(const std::string& name) {
  J o = panel(name, kFill, "#0d2247");
  hide(o);
  child(o, text("Text", Rect{0.5, 0.5, 0, 0, 600, 100}, "Loading...", 48));
  return o;
}

inline J scene(J objects) { return J{{"objects", std::move(objects)}}; }

}  // namespace screens
