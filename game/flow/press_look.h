#pragma once
// The screens' shared bits: a button shrinks to 0.8 while pressed and comes back to 1 on
// release; dialogs and overlays are shown by their own active flag; the click sound.
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace sky {

class SoundManager;

namespace screens {

inline void shrink(SceneObject* obj) {
  if (obj != nullptr) obj->setLocalScale(Vec3{0.8f});
}
inline void unshrink(SceneObject* obj) {
  if (obj != nullptr) obj->setLocalScale(Vec3{1.0f});
}
inline void show(const Ref<SceneObject>& o, bool on) {
  if (SceneObject* p = o.get()) p->setActive(on);
}
inline bool shown(const Ref<SceneObject>& o) {
  const SceneObject* p = o.get();
  return p != nullptr && p->active();
}
void click(const Ref<SoundManager>& sound);
// The device back key went down in this frame.
bool backKeyDown(const ScriptApi& game);
// Asks for the scene at current index + step (the chain never names a scene).
void loadRelative(ScriptApi& game, int step);

}  // namespace screens
}  // namespace sky
