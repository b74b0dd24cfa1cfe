#pragma once
// How the sandbox's ads look: each network shows one made-up advertiser's ad (name, headline,
// a picture drawn from rectangles, a call to action) with a small "Test ad" label naming the
// network, so a player sees at once what they are looking at. Nothing here takes taps: every
// piece is a bare picture, and the taps go to the ad and its close button as before.
#include <string>

#include "platform/core/math.h"

namespace sky {

class Scene;
class SceneObject;
class UiRect;

struct AdCreative {
  const char* advertiser;
  const char* headline;
  const char* action;  // the call to action on the ad's face
  unsigned background; // sRGB, from the art palette
  unsigned accent;
  int picture;         // which drawing
};

// Lays out an overlay piece in its parent: anchors, pivot, size and offset as a UiRect has them.
UiRect* placeAdRect(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 pos);

// An sRGB colour written 0xrrggbb.
Color adColour(unsigned hex, float alpha = 1.0f);

// The creative a network shows; an unknown network gets the first one.
const AdCreative& adCreativeFor(const std::string& network);

// The label in the corner of every ad: "Test ad - admob".
std::string testAdLabel(const std::string& network);

// Fills a full-screen ad's object (already sized to the screen) with its face.
void drawFullScreenAd(Scene& scene, SceneObject& ad, const std::string& network, const std::string& kind);
// Fills a banner strip of the given height.
void drawBannerAd(Scene& scene, SceneObject& strip, const std::string& network, float height);

}  // namespace sky
