#pragma once
// The pieces the HUD and its dialogs are built from: buttons (with the press look, or with an
// icon over a caption), turned rects, and icons drawn from rects, discs and triangles.
#include <string>

#include "layout.h"

namespace level {

// Bindings to GameControl on the scene's logic object.
inline const std::string kGc = "GameControl";
inline const std::string& kLogicPath = paths::kLogic;

// A rect pinned at an anchor point whose pivot (the point it turns about) is not its centre.
J pivotRect(double ax, double ay, double px, double py, double w, double h, double pvx, double pvy);
// An image of a shape (0 rect, 1 disc, 2 triangle pointing up) at an offset from its parent's
// centre, turned by `turn` degrees counter-clockwise; it never takes a press.
J shapePart(const std::string& name, int shape, const std::string& colour, double x, double y, double w,
            double h, double turn = 0.0);

// A text button.
J button(const std::string& name, const std::string& text, J rect, J onPress, J onRelease, J onClick,
         const std::string& colour = "#2d6cdfcc");
// A text button whose click handler shrinks it; the release look follows the handler too.
J lookButton(const std::string& name, const std::string& text, J rect, const std::string& method);
// A button with an icon above a small caption.
J iconButton(const std::string& name, const std::string& caption, J icon, J rect, J onPress, J onRelease,
             J onClick);

// Icons, each an object named "Icon" about 44 x 36 reference pixels.
J pauseIcon();
J cameraIcon();
J hornIcon();
J radioIcon();
J brakeIcon();
J boostIcon();
J gearIcon();
J indicatorIcon(bool left);
J hazardIcon();
J modeIcon();

J guide();    // HUD/Guide: the arrow, distance and goal, the all-aboard message
J landingAidFrame();   // HUD/LandingAid: where the landing aid's view shows
J landingAidCamera();  // the landing aid's camera, a root of the scene
J dialogs();  // the Dialogs canvas

}  // namespace level
