#pragma once
// Image: a coloured shape in its object's rect, filled from the left up to fillAmount (bars,
// gauges). The shape is the whole rect, the disc inside it, or a triangle pointing to the
// rect's top (arrow heads, icons). It takes presses while raycastTarget is set, so a bare
// image laid over a button blocks it. A rect image may round its corners (radius in reference
// pixels, held to half its shorter side) and cast a soft shadow below it; a held button's
// image drops onto its shadow and darkens.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

template <class T>
class TypeBuilder;

enum class ImageShape : int32_t { Rect = 0, Disc = 1, Triangle = 2 };

class Image : public Component {
 public:
  static void reflect(TypeBuilder<Image>& t);

  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;
  ImageShape shape = ImageShape::Rect;
  float radius = 0.0f;  // reference pixels; 0 keeps square corners
  bool shadow = false;

  float fillAmount() const { return fillAmount_; }
  // Stored as min(max(v, 0), 1) in float; NaN stores 0 so a gauge never holds NaN.
  void setFillAmount(float v);

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace sky
