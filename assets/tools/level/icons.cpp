// Icons for the HUD's buttons, drawn from the UI's shapes, and the buttons that carry them.
#include "hud_parts.h"

namespace level {

namespace {
const std::string kInk = "#ffffff";
const std::string kDark = "#1b3f8a";  // the button's own blue, darker: holes and insides

J icon() {
  J i = object("Icon");
  add(i, uiRect(0.5, 0.5, 0, 8, 44, 36));
  return i;
}
}  // namespace

J pivotRect(double ax, double ay, double px, double py, double w, double h, double pvx, double pvy) {
  J r = uiRect(ax, ay, px, py, w, h);
  r["fields"]["pivot"] = vec2(pvx, pvy);
  return r;
}

J shapePart(const std::string& name, int shape, const std::string& colour, double x, double y, double w,
            double h, double turn) {
  J p = object(name);
  add(p, uiRect(0.5, 0.5, x, y, w, h));
  J f{{"color", colour}, {"raycastTarget", false}};
  if (shape != 0) f["shape"] = shape;
  add(p, component("Image", std::move(f)));
  if (turn != 0.0) rot(p, {0.0, 0.0, turn});
  return p;
}

J button(const std::string& name, const std::string& text, J rect, J onPress, J onRelease, J onClick,
         const std::string& colour) {
  J b = object(name);
  // Rounded by a quarter of the height, over a soft shadow.
  const double h = rect["fields"]["sizeDelta"][1].get<double>();
  add(b, std::move(rect));
  add(b, roundImage(colour, h / 4, true, true));
  J fields = J::object();
  if (!onPress.empty()) fields["onPress"] = std::move(onPress);
  if (!onRelease.empty()) fields["onRelease"] = std::move(onRelease);
  if (!onClick.empty()) fields["onClick"] = std::move(onClick);
  add(b, component("Button", std::move(fields)));
  J l = object("Label");
  add(l, uiStretch());
  add(l, label(text, 22));
  child(b, std::move(l));
  return b;
}

// The UI runs the release before the click, so the release look comes again after the handler
// and the tap ends at full size.
J lookButton(const std::string& name, const std::string& text, J rect, const std::string& method) {
  return button(name, text, std::move(rect), J::array(), list({callSelf(kLogicPath, kGc, "ButtonReleased")}),
                list({callSelf(kLogicPath, kGc, method), callSelf(kLogicPath, kGc, "ButtonReleased")}));
}

J iconButton(const std::string& name, const std::string& caption, J iconObject, J rect, J onPress, J onRelease,
             J onClick) {
  J b = button(name, caption, std::move(rect), std::move(onPress), std::move(onRelease), std::move(onClick));
  // The caption goes small along the bottom edge, the icon above it.
  J& l = b["children"][0];
  l["components"] = J::array({uiRect(0.5, 0, 0, 11, 90, 18), label(caption, 14)});
  child(b, std::move(iconObject));
  return b;
}

J pauseIcon() {
  J i = icon();
  child(i, shapePart("Left", 0, kInk, -8, 0, 9, 30));
  child(i, shapePart("Right", 0, kInk, 8, 0, 9, 30));
  return i;
}

J cameraIcon() {
  J i = icon();
  child(i, shapePart("Top", 0, kInk, -8, 13, 12, 6));
  child(i, shapePart("Body", 0, kInk, 0, -2, 40, 26));
  child(i, shapePart("Lens", 1, kDark, 0, -2, 18, 18));
  child(i, shapePart("Glass", 1, kInk, 0, -2, 9, 9));
  return i;
}

J hornIcon() {
  J i = icon();
  child(i, shapePart("Grip", 0, kInk, -14, 0, 12, 12));
  // The bell opens to the right: a triangle turned a quarter clockwise.
  child(i, shapePart("Bell", 2, kInk, 6, 0, 34, 28, -90));
  return i;
}

J radioIcon() {
  J i = icon();
  child(i, shapePart("Aerial", 0, kInk, 10, 12, 3, 20, -35));
  child(i, shapePart("Body", 0, kInk, 0, -4, 40, 24));
  child(i, shapePart("Speaker", 1, kDark, -9, -4, 15, 15));
  child(i, shapePart("Dial", 0, kDark, 10, -4, 10, 4));
  return i;
}

J brakeIcon() {
  J i = icon();
  child(i, shapePart("Disc", 1, "#ff5252", 0, 0, 34, 34));
  child(i, shapePart("Hub", 1, kDark, 0, 0, 14, 14));
  return i;
}

J boostIcon() {
  J i = icon();
  child(i, shapePart("Back", 2, "#ffd54f", -9, 0, 30, 20, -90));
  child(i, shapePart("Front", 2, "#ffd54f", 9, 0, 30, 20, -90));
  return i;
}

J gearIcon() {
  J i = icon();
  for (int k = 0; k < 4; ++k) child(i, shapePart("Tooth" + std::to_string(k), 0, kInk, 0, 0, 8, 38, 45.0 * k));
  child(i, shapePart("Wheel", 1, kInk, 0, 0, 28, 28));
  child(i, shapePart("Hole", 1, kDark, 0, 0, 11, 11));
  return i;
}

J indicatorIcon(bool left) {
  J i = icon();
  child(i, shapePart("Head", 2, "#ffb300", left ? -8 : 8, 0, 28, 22, left ? 90 : -90));
  child(i, shapePart("Tail", 0, "#ffb300", left ? 10 : -10, 0, 14, 10));
  return i;
}

J hazardIcon() {
  J i = icon();
  child(i, shapePart("Outer", 2, "#ff5252", 0, 0, 40, 34));
  child(i, shapePart("Inner", 2, kDark, 0, -3, 24, 20));
  return i;
}

J modeIcon() {
  J i = icon();
  // A phone held sideways.
  child(i, shapePart("Phone", 0, kInk, 0, 0, 40, 22));
  child(i, shapePart("Screen", 0, kDark, 0, 0, 30, 16));
  return i;
}

}  // namespace level
