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

// Banners sit at the top of the screen in a strip the ads' own height (50 reference pixels for
// every sandbox network); titles and buttons of a screen that shows banners stay below it.
inline constexpr double kBannerStrip = 50;
inline constexpr double kBelowBanner = kBannerStrip + 14;
// The centre offset from the top edge of an item h tall whose top sits just below the strip.
inline double underBanner(double h) { return -(kBelowBanner + h / 2); }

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
// Stretched across the parent's width, h tall, its centre y from the anchor line ay.
inline J stripRect(double ay, double y, double h) {
  return component("UiRect", {{"anchorMin", {0, ay}}, {"anchorMax", {1, ay}}, {"pivot", {0.5, 0.5}},
                              {"sizeDelta", {0, tidy(h)}}, {"anchoredPosition", {0, tidy(y)}}});
}
inline J image(const J& color, bool takesPresses = true) {
  J f{{"color", color}};
  if (!takesPresses) f["raycastTarget"] = false;
  return component("Image", std::move(f));
}
// A rect image with rounded corners (radius in reference pixels), optionally casting a soft
// shadow below it.
inline J roundImage(const J& color, double radius, bool shadow = false) {
  J c = image(color);
  c["fields"]["radius"] = tidy(radius);
  if (shadow) c["fields"]["shadow"] = true;
  return c;
}
inline J label(const std::string& text, int size, const std::string& color) {
  return component("TextLabel", {{"text", text}, {"fontSize", size}, {"color", color}});
}

// A shape of an icon: a coloured rect that lets presses through to what it sits on.
inline J shape(const std::string& name, const Rect& r, const J& color) {
  J o = object(name);
  add(o, uiRect(r));
  add(o, image(color, false));
  return o;
}

// A padlock drawn from rects, w x h, centred in `r`: the shackle an arch over the body, a
// keyhole in the body. It takes no presses of its own.
inline J lockIcon(const std::string& name, const Rect& r, const J& color, const J& hole) {
  J o = object(name);
  add(o, uiRect(r));
  const double w = r.w, h = r.h;
  const double bodyH = h * 0.58, bar = w * 0.15, archW = w * 0.66;
  const double bodyY = -h / 2 + bodyH / 2;
  const double archBottom = bodyY + bodyH / 2 - bar;  // the legs run into the body
  const double archTop = h / 2;
  const double legH = archTop - archBottom;
  const double legX = (archW - bar) / 2, legY = archBottom + legH / 2;
  child(o, shape("ShackleLeft", Rect{0.5, 0.5, -legX, legY, bar, legH}, color));
  child(o, shape("ShackleRight", Rect{0.5, 0.5, legX, legY, bar, legH}, color));
  child(o, shape("ShackleTop", Rect{0.5, 0.5, 0, archTop - bar / 2, archW, bar}, color));
  child(o, shape("Body", Rect{0.5, 0.5, 0, bodyY, w, bodyH}, color));
  child(o, shape("Keyhole", Rect{0.5, 0.5, 0, bodyY + bodyH * 0.1, w * 0.16, bodyH * 0.22}, hole));
  child(o, shape("KeySlot", Rect{0.5, 0.5, 0, bodyY - bodyH * 0.12, w * 0.07, bodyH * 0.34}, hole));
  return o;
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
// A coloured button with a centred caption, rounded by a quarter of its height over a soft
// shadow.
inline J button(const std::string& name, const Rect& r, const J& color,
                const std::string& caption, int size, Binds b) {
  J o = object(name);
  add(o, uiRect(r));
  add(o, roundImage(color, r.h / 4, true));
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
  J d = panel(name, kFill, J::array({0, 0, 0, 0.45}));
  hide(d);
  J p = object("Panel");
  add(p, uiRect(Rect{0.5, 0.5, 0, 0, w, h}));
  add(p, roundImage("#ffffffeb", 16));
  add(p, component("PopIn"));  // grows in from 90 % each time the dialog shows
  child(p, text("Message", Rect{0.5, 0.5, 0, h / 2 - 110, w - 60, 140}, message, 30, "#2b2f3a"));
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
