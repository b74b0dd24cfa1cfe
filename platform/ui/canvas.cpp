/*
 * Registers a canvas's sortOrder as a named field.
 */
#include "platform/ui/canvas.h"

#include "platform/data/field_codecs.h"

namespace sky {

void Canvas::reflect(TypeBuilder<Canvas>& t) { t.field("sortOrder", &Canvas::sortOrder); }

}  // namespace sky
