#include "platform/ui/ui_rect.h"

#include "platform/data/field_codecs.h"

namespace sky {

void UiRect::reflect(TypeBuilder<UiRect>& t) {
  t.field("anchorMin", &UiRect::anchorMin)
      .field("anchorMax", &UiRect::anchorMax)
      .field("pivot", &UiRect::pivot)
      .field("anchoredPosition", &UiRect::anchoredPosition)
      .field("sizeDelta", &UiRect::sizeDelta);
}

CanvasRect UiRect::layout(const CanvasRect& parent) const {
  const float ax0 = parent.x + anchorMin.x * parent.w;
  const float ax1 = parent.x + anchorMax.x * parent.w;
  const float ay0 = parent.y + anchorMin.y * parent.h;
  const float ay1 = parent.y + anchorMax.y * parent.h;
  CanvasRect r;
  r.w = (ax1 - ax0) + sizeDelta.x;
  r.h = (ay1 - ay0) + sizeDelta.y;
  // The anchor point the pivot is measured from: where the pivot would sit in the anchor box.
  const float refX = ax0 + (ax1 - ax0) * pivot.x;
  const float refY = ay0 + (ay1 - ay0) * pivot.y;
  r.x = refX + anchoredPosition.x - pivot.x * r.w;
  r.y = refY + anchoredPosition.y - pivot.y * r.h;
  return r;
}

}  // namespace sky
