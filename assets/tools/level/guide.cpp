// HUD/Guide: the way to the current goal at the top of the screen, under the banner's strip.
// The arrow turns in its disc, the distance and what the goal is stand beside it, and the
// all-aboard message comes up under it for a few seconds. Near a pad the landing aid's inset
// view shows beside it.
#include "hud_parts.h"

namespace level {

J guide() {
  J g = object("Guide");
  add(g, uiRect(0.5, 1, 0, -108, 250, 100));
  add(g, roundImage("#0d1620b0", 20, false));
  J dial = object("Dial");
  add(dial, uiRect(0, 0.5, 50, 0, 88, 88));
  add(dial, component("Image", {{"color", "#ffffff26"}, {"raycastTarget", false}, {"shape", 1}}));
  child(g, std::move(dial));
  // The arrow points up at rest: straight ahead. It turns about the middle of the whole arrow,
  // the dial's centre.
  J arrow = object("Arrow");
  add(arrow, pivotRect(0, 0.5, 50, 0, 18, 40, 0.5, 0.86));
  add(arrow, image("#ffa3ec", false));  // a paler shaft, so the head reads as the point
  J head = object("Head");
  add(head, uiRect(0.5, 1, 0, 14, 48, 30));
  add(head, component("Image", {{"color", "#ff2bd6"}, {"raycastTarget", false}, {"shape", 2}}));
  child(arrow, std::move(head));
  child(g, std::move(arrow));
  J distance = object("Distance");
  add(distance, uiRect(0, 0.5, 168, 12, 150, 46));
  add(distance, label("", 36));
  child(g, std::move(distance));
  J goal = object("Goal");
  add(goal, uiRect(0, 0.5, 168, -26, 150, 26));
  add(goal, label("", 20, "#ff9be9"));
  child(g, std::move(goal));
  J message = object("Message");
  inactive(message);
  // Under the parking bar, left of where the landing aid's view shows.
  add(message, uiRect(0.5, 0, -50, -70, 400, 40));
  add(message, roundImage("#0d1620c8", 20, false));
  add(message, label("All aboard: fly to the school", 22, "#ffd54f"));
  child(g, std::move(message));
  const std::string route = paths::kTakeoffRoute + "/";
  add(g, component("HudGuide", {{"arrow", paths::kGuide + "/Arrow"},
                                {"distanceText", paths::kGuide + "/Distance"},
                                {"goalText", paths::kGuide + "/Goal"},
                                {"message", paths::kGuide + "/Message"},
                                {"parkingpos", paths::kStops},
                                {"dropOff", paths::kDropOff},
                                {"gates", J::array({route + "Gate1", route + "Gate2", route + "Gate3"})}}));
  add(g, component("LandingAid", {{"guide", paths::kGuide},
                                  {"view", paths::kLandingAidCamera},
                                  {"frame", paths::kLandingAid},
                                  {"range", 30.0}}));
  return g;
}

// The landing aid's frame beside the guide: the inset view shows inside it (nothing of the
// UI covers its middle), a border round it and its caption above.
J landingAidFrame() {
  J f = object("LandingAid");
  inactive(f);
  add(f, uiRect(0.5, 1, 245, -180, 170, 170));
  const double t = 4, half = 85 + t / 2;
  const struct {
    const char* name;
    double x, y, w, h;
  } edges[4] = {{"Top", 0, half, 170 + 2 * t, t},
                {"Bottom", 0, -half, 170 + 2 * t, t},
                {"Left", -half, 0, t, 170},
                {"Right", half, 0, t, 170}};
  for (const auto& e : edges) {
    J edge = object(e.name);
    add(edge, uiRect(0.5, 0.5, e.x, e.y, e.w, e.h));
    add(edge, image(kStopBeacon, false));
    child(f, std::move(edge));
  }
  J caption = object("Caption");
  add(caption, uiRect(0.5, 1, 0, 14, 170, 22));
  add(caption, label("LANDING AID", 16, "#ff9be9"));
  child(f, std::move(caption));
  return f;
}

// Looks straight down over the bus while the landing aid shows; the aid moves it.
J landingAidCamera() {
  J c = object(paths::kLandingAidCamera);
  inactive(c);
  at(c, {0.0, 40.0, 0.0});
  rot(c, {90.0, 0.0, 0.0});
  add(c, component("Camera", {{"fov", 50.0}, {"near", 0.3}, {"far", 400.0}, {"depth", -1.0},
                              {"screenArea", paths::kLandingAid}}));
  return c;
}

}  // namespace level
