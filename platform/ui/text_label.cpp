/*
 * Registers a label's text, color, fontSize and alignment as named fields.
 */
#include "platform/ui/text_label.h"

#include "platform/data/field_codecs.h"

namespace sky {

void TextLabel::reflect(TypeBuilder<TextLabel>& t) {
  t.field("text", &TextLabel::text)
      .field("color", &TextLabel::color)
      .field("fontSize", &TextLabel::fontSize)
      .field("alignment", &TextLabel::alignment);
}

}  // namespace sky
