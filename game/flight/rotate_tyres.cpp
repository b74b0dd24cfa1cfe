/*
 * Turns its object about the local right axis by speed degrees per frame, without using delta
 * time.
 */
#include "game/flight/rotate_tyres.h"

#include "platform/core/scene_object.h"
#include "platform/data/field_codecs.h"

namespace sky {

void rotateTyres::onFrame() { object().rotateLocal(math::kRight, speed); }

void rotateTyres::reflect(TypeBuilder<rotateTyres>& t) { t.field("speed", &rotateTyres::speed); }

}  // namespace sky
