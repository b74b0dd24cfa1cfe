/*
 * Carries out the commands that act on the running game: they run frames, feed keys, axes and
 * pointer touches to the engine's services, take a picture or ask to quit. Each handler checks its
 * arguments and the service it needs first and answers with an error reply when one fails. The
 * handlers index the words directly, which holds because the command table only passes on lines
 * with the required number of arguments.
 */
#include "app/driver/actions.h"

#include "app/driver/arguments.h"
#include "app/driver/replies.h"
#include "platform/input/input.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_layer.h"

namespace sky::app::actions {

using nlohmann::json;

namespace {

enum class Pointer { Tap, Press, Release };

// The pointer at the centre of the UI object at w[1], hit-tested as a finger's would be.
json pointerAt(DriverSession& s, const CommandWords& w, Pointer how) {
  json err;
  SceneObject* o = objectAt(s, w[1], err);
  if (o == nullptr) return err;
  auto* ui = s.engine.service<UiLayer>();
  if (ui == nullptr) return replyError("no UI layer");
  const auto rect = ui->screenRect(*o);
  // An object can exist and still have no rect or sit under an inactive parent; it is refused
  // before any touch is sent.
  if (!rect || !o->activeInTree()) return replyError("'" + w[1] + "' is not on screen");
  const Vec2 at = rect->center();
  SceneObject* took = how == Pointer::Tap ? ui->tapAt(at) : how == Pointer::Press ? ui->pressAt(at) : ui->releaseAt(at);
  // The reply names whichever object took the pointer, which need not be the one asked for. When
  // nothing took it, ok is still true and hit is null.
  json hit = took != nullptr ? json(s.engine.scene().pathOf(took)) : json(nullptr);
  return json{{"ok", true}, {"hit", hit}};
}

}  // namespace

json quit(DriverSession& s, const CommandWords&) {
  s.quit = true;
  return replyOk();
}

json screenshot(DriverSession& s, const CommandWords& w) {
  if (!s.screenshot) return replyError("screenshots need a build with the window");
  std::string error;
  if (!s.screenshot(w[1], error)) return replyError(error);
  return json{{"ok", true}, {"file", w[1]}};
}

json frames(DriverSession& s, const CommandWords& w) {
  int64_t k = 0;
  // The range is checked in 64 bits, so the cast to int below cannot lose anything: 10000000 is
  // accepted, 10000001 is refused.
  if (!readInt(w[1], k) || k < 0 || k > 10'000'000) return replyError("bad frame count '" + w[1] + "'");
  s.engine.runFrames(static_cast<int>(k));
  return json{{"ok", true}, {"frame", s.engine.time().frameCount()}};
}

json seconds(DriverSession& s, const CommandWords& w) {
  double secs = 0;
  if (!readDouble(w[1], secs) || secs < 0 || secs > 1e6) return replyError("bad seconds '" + w[1] + "'");
  s.engine.runSeconds(secs);
  return json{{"ok", true}, {"time", s.engine.time().time()}};
}

json until(DriverSession& s, const CommandWords& w) {
  if (w[2] != "active" && w[2] != "inactive") return replyError("expected active or inactive");
  double maxS = 60.0;
  if (w.size() > 3 && (!readDouble(w[3], maxS) || maxS < 0 || maxS > 1e6))
    return replyError("bad seconds '" + w[3] + "'");
  const bool wantActive = w[2] == "active";
  // The deadline counts unscaled time, so a time scale of 0 does not hold it back. Starting at
  // 12.5 with the default of 60, it falls at 72.5.
  const double deadline = s.engine.time().unscaledTime() + maxS;
  auto met = [&] {
    // The path is looked up again at each check because running frames can create or destroy the
    // object, and a kept pointer could dangle. A missing object counts as inactive.
    SceneObject* o = s.engine.scene().findPath(w[1]);
    const bool active = o != nullptr && o->activeInTree();
    return active == wantActive;
  };
  // Checked once before any frame runs, so a state that already holds is reported without moving
  // time on. With MAX_S at 0 this is the only check.
  bool ok = met();
  while (!ok && s.engine.time().unscaledTime() < deadline && !s.engine.quitRequested()) {
    s.engine.runFrame();
    ok = met();
  }
  // Running out of time is not an error: ok stays true and met is false.
  return json{{"ok", true}, {"met", ok}};
}

json key(DriverSession& s, const CommandWords& w) {
  Key k{};
  if (!parseKey(w[1], k)) return replyError("unknown key '" + w[1] + "'");
  Input* input = s.engine.service<Input>();
  if (input == nullptr) return replyError("no input");
  if (w[2] == "down") {
    input->pressKey(k);
  } else if (w[2] == "up") {
    input->releaseKey(k);
  } else if (w[2] == "tap") {
    input->tapKey(k);
  } else {
    return replyError("expected down, up or tap");
  }
  return replyOk();
}

json back(DriverSession& s, const CommandWords&) {
  Input* input = s.engine.service<Input>();
  if (input == nullptr) return replyError("no input");
  input->tapKey(Key::Escape);
  return replyOk();
}

json axis(DriverSession& s, const CommandWords& w) {
  double v = 0;
  if (!readDouble(w[2], v)) return replyError("bad axis value '" + w[2] + "'");
  Input* input = s.engine.service<Input>();
  if (input == nullptr) return replyError("no input");
  input->setAxis(w[1], static_cast<float>(v));
  return replyOk();
}

json tap(DriverSession& s, const CommandWords& w) { return pointerAt(s, w, Pointer::Tap); }
json down(DriverSession& s, const CommandWords& w) { return pointerAt(s, w, Pointer::Press); }
json up(DriverSession& s, const CommandWords& w) { return pointerAt(s, w, Pointer::Release); }

json slider(DriverSession& s, const CommandWords& w) {
  json err;
  SceneObject* o = objectAt(s, w[1], err);
  if (o == nullptr) return err;
  auto* sl = o->getComponent<Slider>();
  if (sl == nullptr) return replyError("'" + w[1] + "' has no slider");
  double v = 0;
  if (!readDouble(w[2], v)) return replyError("bad slider value '" + w[2] + "'");
  auto* ui = s.engine.service<UiLayer>();
  if (ui == nullptr || !ui->setSliderValue(*sl, static_cast<float>(v)))
    return replyError("slider '" + w[1] + "' does not take input now");
  // The value is read back from the slider, so the reply shows what it holds now, not what was
  // asked for.
  return json{{"ok", true}, {"value", replyNumber(sl->value())}};
}

}  // namespace sky::app::actions
