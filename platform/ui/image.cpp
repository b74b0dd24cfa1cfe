/*
 * Registers an image's fields by name, with fillAmount passing through its getter and setter so
 * that a value loaded that way is clamped too.
 */
#include "platform/ui/image.h"

#include "platform/data/field_codecs.h"

namespace sky {

void Image::reflect(TypeBuilder<Image>& t) {
  t.field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget)
      .field("shape", &Image::shape)
      .field("radius", &Image::radius)
      .field("shadow", &Image::shadow)
      .property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}

void Image::setFillAmount(float v) { fillAmount_ = math::clamp01(v); }

}  // namespace sky
