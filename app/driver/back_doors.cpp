/*
 * Sets the game up directly through the engine and its services: it loads scenes, calls component
 * methods, writes preferences and scripts ad outcomes. Text arguments are checked and converted
 * before anything is changed, so a badly written number leaves the game as it was. A method call
 * takes the longest path: component, registered type, method, then the argument in the kind that
 * method declares.
 */
#include "app/driver/back_doors.h"

#include <cstdint>

#include "app/driver/arguments.h"
#include "app/driver/replies.h"
#include "platform/adnet/ad_driver.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/data/type_registry.h"
#include "platform/store/preference_store.h"

namespace sky::app::back_doors {

using nlohmann::json;

namespace {

// The method's argument read from `a` as the kind it takes; false with the error reply.
bool readBindArg(DriverSession& s, BindArg::Kind kind, const std::string& a, BindArg& arg, json& error) {
  arg.kind = kind;
  switch (kind) {
    case BindArg::Kind::None: break;
    case BindArg::Kind::Object: {
      SceneObject* target = s.engine.scene().findPath(a);
      if (target == nullptr) {
        error = replyError("no object at path '" + a + "'");
        return false;
      }
      arg.object = refTo(target);
      break;
    }
    case BindArg::Kind::Int: {
      int64_t v = 0;
      // Checked while still 64 bits wide, because the cast below would otherwise wrap: 2147483647
      // passes, 2147483648 is refused.
      if (!readInt(a, v) || v < INT32_MIN || v > INT32_MAX) {
        error = replyError("expected an int, got '" + a + "'");
        return false;
      }
      arg.i = static_cast<int32_t>(v);
      break;
    }
    case BindArg::Kind::Bool:
      // Only these two lower-case words count; "1" or "True" is an error.
      if (a != "true" && a != "false") {
        error = replyError("expected true or false, got '" + a + "'");
        return false;
      }
      arg.b = a == "true";
      break;
    case BindArg::Kind::Float: {
      double v = 0;
      if (!readDouble(a, v)) {
        error = replyError("expected a number, got '" + a + "'");
        return false;
      }
      arg.f = static_cast<float>(v);
      break;
    }
    case BindArg::Kind::String: arg.s = a; break;
  }
  return true;
}

}  // namespace

json load(DriverSession& s, const CommandWords& w) {
  int64_t idx = 0;
  // With three scenes, 0 to 2 are accepted. The count is an int's worth at most, so the cast below
  // is exact.
  if (!readInt(w[1], idx) || idx < 0 || idx >= s.engine.sceneCount())
    return replyError("no scene with build index '" + w[1] + "'");
  if (!s.engine.loadNow(static_cast<int>(idx))) return replyError(s.engine.lastError());
  return json{{"ok", true}, {"scene", s.engine.currentSceneIndex()}};
}

json call(DriverSession& s, const CommandWords& w) {
  json err;
  const TypeInfo* type = nullptr;
  Component* c = registeredComponent(s, w[1], w[2], type, err);
  if (c == nullptr) return err;
  const MethodInfo* m = type->findMethod(w[3]);
  if (m == nullptr) return replyError("no bindable method '" + w[3] + "' on " + w[2]);
  // The table marks ARG as optional, so whether it is needed is decided here, from the method. The
  // words call, PATH, COMPONENT and METHOD make four; the argument is the fifth.
  if (m->arg != BindArg::Kind::None && w.size() < 5)
    return replyError(std::string("method ") + w[3] + " takes an argument (" + bindArgKindName(m->arg) + ")");
  BindArg arg;
  // A method without an argument gets an empty string here, and a surplus word is ignored, since
  // kind None reads nothing.
  if (!readBindArg(s, m->arg, w.size() > 4 ? w[4] : std::string(), arg, err)) return err;
  m->call(*c, arg);
  return replyOk();
}

json setPref(DriverSession& s, const CommandWords& w) {
  auto* store = s.engine.service<PreferenceStore>();
  if (store == nullptr) return replyError("no store");
  int64_t v = 0;
  if (!readInt(w[2], v) || v < INT32_MIN || v > INT32_MAX)
    return replyError("expected a 32-bit integer, got '" + w[2] + "'");
  store->setInt(w[1], static_cast<int32_t>(v));
  // Value and exists are read back from the store after the write, in the same shape as the reply
  // to the pref question.
  return json{{"ok", true}, {"value", store->getInt(w[1])}, {"exists", store->hasKey(w[1])}};
}

json setAdOutcome(DriverSession& s, const CommandWords& w) {
  auto* sandbox = s.engine.service<AdSandbox>();
  if (sandbox == nullptr) return replyError("no ad sandbox");
  std::string reply;
  // On failure the text left in reply becomes the error; on success it is dropped and a plain ok
  // goes out.
  if (!adsDriverSet(*sandbox, w[1], w[2], w[3], reply)) return replyError(reply);
  return replyOk();
}

}  // namespace sky::app::back_doors
