#pragma once
// UiRect: where a UI object sits inside its parent's rect, in reference pixels.
// The anchors are fractions of the parent's rect (0,0 bottom-left, 1,1 top-right); equal
// anchors pin a point, different ones stretch. anchoredPosition moves the pivot away from the
// anchor point, sizeDelta is what the size adds to the anchors' span, pivot is the fraction of
// the own rect that sits at the anchored position.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace sky {

template <class T>
class TypeBuilder;

class UiRect : public Component {
 public:
  static void reflect(TypeBuilder<UiRect>& t);

  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f, 0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  // The own rect given the parent's, both in reference pixels.
  CanvasRect layout(const CanvasRect& parent) const;
};

}  // namespace sky
