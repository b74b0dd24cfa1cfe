/*
 * Lets another program steer the engine through text: run() reads a command line, handle() splits
 * it into words, acts on the engine and returns a JSON object, and run() writes that as one line.
 * Bad input is answered with "ok" false and a message, and the session goes on. Game time is moved
 * on by commands such as frames, seconds and until, so a client sends input and then runs frames
 * to see its effect.
 */
#include "app/driver.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>

#include "platform/adnet/ad_driver.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/data/type_registry.h"
#include "platform/input/input.h"
#include "platform/store/preference_store.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layer.h"

namespace sky::app {

using nlohmann::json;

namespace {

// A float as the shortest decimal that reads back the same (0.1f is 0.1, not 0.100000001).
json num(float v) {
  // JSON has no form for infinity or NaN, so these become null.
  if (!std::isfinite(v)) return nullptr;
  char buf[32];
  // The shortest text of a float fits well within 32 characters, so the error code needs no test.
  // Reading it back as a double makes the JSON writer print the same digits.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, p, d);
  return d;
}

json vec(const Vec3& v) { return json::array({num(v.x), num(v.y), num(v.z)}); }

json fail(const std::string& message) { return json{{"ok", false}, {"error", message}}; }

bool toDouble(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && p == s.data() + s.size() && std::isfinite(out);
}

// Reads 64 bits so that callers can test the range before narrowing to an int.
bool toInt(const std::string& s, int64_t& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc{} && p == s.data() + s.size();
}

}  // namespace

// Splits at spaces and tabs outside quotes: tap "HUD/Big Button" gives two words, the second with
// its space. Quotes may start inside a word, so a"b c"d is the one word ab cd. There is no escape
// for a quote, and an unclosed one runs to the end of the line. A carriage return also separates,
// which drops the one left by Windows line ends.
std::vector<std::string> splitCommand(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  bool inQuotes = false;
  bool have = false;
  for (char c : line) {
    if (c == '"') {
      inQuotes = !inQuotes;
      // Marks a word as begun even with nothing in it, so "" yields an empty word and can be
      // passed as an argument.
      have = true;
    } else if ((c == ' ' || c == '\t' || c == '\r') && !inQuotes) {
      if (have) out.push_back(cur);
      cur.clear();
      have = false;
    } else {
      cur += c;
      have = true;
    }
  }
  // The last word has no separator after it to push it out.
  if (have) out.push_back(cur);
  return out;
}

// error is written only when the result is null, and is then a complete reply the caller can
// return as it stands.
SceneObject* Driver::resolve(const std::string& path, json& error) {
  SceneObject* o = engine_.scene().findPath(path);
  if (o == nullptr) error = fail("no object at path '" + path + "'");
  return o;
}

// The text, fill and value keys are present only when the object has the matching component, so a
// client can test for the key.
json Driver::describe(SceneObject& o) {
  json r{{"ok", true},
         {"name", o.name()},
         {"tag", o.tag()},
         {"active", o.activeSelf()},
         {"activeInTree", o.activeInTree()},
         {"position", vec(o.position())},
         {"rotation", vec(o.eulerAngles())},
         {"scale", vec(o.localScale())}};
  if (auto* label = o.getComponent<TextLabel>()) r["text"] = label->text;
  if (auto* image = o.getComponent<Image>()) r["fill"] = num(image->fillAmount());
  if (auto* slider = o.getComponent<Slider>()) r["value"] = num(slider->value());
  return r;
}

// Arguments are checked before the engine is touched, so a refused command normally leaves the
// game as it was. A new command needs its own branch that returns a reply.
json Driver::handle(const std::string& line) {
  const auto w = splitCommand(line);
  if (w.empty()) return fail("empty command");
  const std::string& cmd = w[0];
  const size_t n = w.size();
  // count leaves out the command word: need(2, ...) wants three words in all. A filled result is
  // the error to return. Surplus words are not refused here.
  auto need = [&](size_t count, const char* form) -> std::optional<json> {
    if (n < count + 1) return fail(std::string("usage: ") + form);
    return std::nullopt;
  };
  // May be null; the input commands test it themselves, so the others work without an input
  // service.
  Input* input = engine_.service<Input>();

  if (cmd == "quit") {
    // Just sets the flag. The reply still goes out, and run() stops before reading another line.
    quit_ = true;
    return json{{"ok", true}};
  }
  if (cmd == "screenshot") {
    if (auto e = need(1, "screenshot FILE")) return *e;
    if (!screenshot_) return fail("screenshots need a build with the window");
    std::string error;
    if (!screenshot_(w[1], error)) return fail(error);
    return json{{"ok", true}, {"file", w[1]}};
  }
  if (cmd == "load") {
    if (auto e = need(1, "load N")) return *e;
    int64_t idx = 0;
    // The bound by the scene count also makes the narrowing to int below lossless.
    if (!toInt(w[1], idx) || idx < 0 || idx >= engine_.sceneCount())
      return fail("no scene with build index '" + w[1] + "'");
    if (!engine_.loadNow(static_cast<int>(idx))) return fail(engine_.lastError());
    return json{{"ok", true}, {"scene", engine_.currentSceneIndex()}};
  }
  if (cmd == "frames") {
    if (auto e = need(1, "frames N")) return *e;
    int64_t k = 0;
    // The upper limit keeps the count within an int and bounds how long one command can run.
    if (!toInt(w[1], k) || k < 0 || k > 10'000'000) return fail("bad frame count '" + w[1] + "'");
    engine_.runFrames(static_cast<int>(k));
    return json{{"ok", true}, {"frame", engine_.time().frameCount()}};
  }
  if (cmd == "seconds") {
    if (auto e = need(1, "seconds S")) return *e;
    double s = 0;
    if (!toDouble(w[1], s) || s < 0 || s > 1e6) return fail("bad seconds '" + w[1] + "'");
    engine_.runSeconds(s);
    return json{{"ok", true}, {"time", engine_.time().time()}};
  }
  if (cmd == "until") {
    if (auto e = need(2, "until PATH active|inactive [MAX_S]")) return *e;
    if (w[2] != "active" && w[2] != "inactive") return fail("expected active or inactive");
    double maxS = 60.0;
    if (n > 3 && (!toDouble(w[3], maxS) || maxS < 0 || maxS > 1e6))
      return fail("bad seconds '" + w[3] + "'");
    const bool wantActive = w[2] == "active";
    // Measured in unscaled time, so the limit still runs out when the time scale is 0; scaled time
    // would stand still and the loop would not end.
    const double until = engine_.time().unscaledTime() + maxS;
    // The path is looked up afresh each time, since frames may create or destroy the object. A
    // missing object counts as inactive, so waiting for "inactive" on a mistyped path is met at
    // once.
    auto met = [&] {
      SceneObject* o = engine_.scene().findPath(w[1]);
      const bool active = o != nullptr && o->activeInTree();
      return active == wantActive;
    };
    // Tested before the first frame: a condition that already holds costs no game time, and a
    // limit of 0 makes the command a plain check.
    bool ok = met();
    while (!ok && engine_.time().unscaledTime() < until && !engine_.quitRequested()) {
      engine_.runFrame();
      ok = met();
    }
    // Running out of time is not an error; a client has to look at "met", not "ok".
    return json{{"ok", true}, {"met", ok}};
  }
  if (cmd == "state") {
    return json{{"ok", true},
                {"scene", engine_.currentSceneIndex()},
                {"timeScale", num(engine_.time().timeScale())},
                {"frame", engine_.time().frameCount()},
                {"time", engine_.time().time()}};
  }
  if (cmd == "key") {
    if (auto e = need(2, "key K down|up|tap")) return *e;
    Key k{};
    if (!parseKey(w[1], k)) return fail("unknown key '" + w[1] + "'");
    if (input == nullptr) return fail("no input");
    if (w[2] == "down") {
      input->pressKey(k);
    } else if (w[2] == "up") {
      input->releaseKey(k);
    } else if (w[2] == "tap") {
      input->tapKey(k);
    } else {
      return fail("expected down, up or tap");
    }
    return json{{"ok", true}};
  }
  if (cmd == "back") {
    if (input == nullptr) return fail("no input");
    // Back is the same input as tapping Escape.
    input->tapKey(Key::Escape);
    return json{{"ok", true}};
  }
  if (cmd == "axis") {
    if (auto e = need(2, "axis NAME V")) return *e;
    double v = 0;
    if (!toDouble(w[2], v)) return fail("bad axis value '" + w[2] + "'");
    if (input == nullptr) return fail("no input");
    input->setAxis(w[1], static_cast<float>(v));
    return json{{"ok", true}};
  }
  if (cmd == "tap" || cmd == "down" || cmd == "up") {
    if (auto e = need(1, "tap|down|up PATH")) return *e;
    json err;
    SceneObject* o = resolve(w[1], err);
    if (o == nullptr) return err;
    auto* ui = engine_.service<UiLayer>();
    if (ui == nullptr) return fail("no UI layer");
    const auto rect = ui->screenRect(*o);
    if (!rect || !o->activeInTree()) return fail("'" + w[1] + "' is not on screen");
    // The touch goes to a point on the screen, not straight to the object, so something lying over
    // the centre can take it.
    const Vec2 at = rect->center();
    SceneObject* took = cmd == "tap" ? ui->tapAt(at) : cmd == "down" ? ui->pressAt(at) : ui->releaseAt(at);
    // Names the object that took the touch, or null when none did. "ok" is true in both cases, so
    // the client compares this with what it meant to hit.
    json hit = took != nullptr ? json(engine_.scene().pathOf(took)) : json(nullptr);
    return json{{"ok", true}, {"hit", hit}};
  }
  if (cmd == "slider") {
    if (auto e = need(2, "slider PATH V")) return *e;
    json err;
    SceneObject* o = resolve(w[1], err);
    if (o == nullptr) return err;
    auto* slider = o->getComponent<Slider>();
    if (slider == nullptr) return fail("'" + w[1] + "' has no slider");
    double v = 0;
    if (!toDouble(w[2], v)) return fail("bad slider value '" + w[2] + "'");
    auto* ui = engine_.service<UiLayer>();
    if (ui == nullptr || !ui->setSliderValue(*slider, static_cast<float>(v)))
      return fail("slider '" + w[1] + "' does not take input now");
    // Read back from the slider rather than repeated from the command, so the reply shows what it
    // really holds.
    return json{{"ok", true}, {"value", num(slider->value())}};
  }
  if (cmd == "ui") {
    auto* ui = engine_.service<UiLayer>();
    if (ui == nullptr) return fail("no UI layer");
    json items = json::array();
    for (const UiItem& it : ui->interactables()) {
      json item{{"path", engine_.scene().pathOf(it.object)},
                {"rect", json::array({num(it.rect.x), num(it.rect.y), num(it.rect.w), num(it.rect.h)})},
                {"bindings", it.bindings},
                {"reachable", it.reachable}};
      item["text"] = it.text.empty() ? json(nullptr) : json(it.text);
      items.push_back(item);
    }
    return json{{"ok", true}, {"items", items}};
  }
  if (cmd == "get") {
    if (auto e = need(1, "get PATH")) return *e;
    json err;
    SceneObject* o = resolve(w[1], err);
    if (o == nullptr) return err;
    return describe(*o);
  }
  if (cmd == "field" || cmd == "call") {
    if (auto e = need(3, cmd == "field" ? "field PATH COMPONENT NAME"
                                        : "call PATH COMPONENT METHOD [ARG]"))
      return *e;
    json err;
    SceneObject* o = resolve(w[1], err);
    if (o == nullptr) return err;
    Component* c = o->getComponent(w[2]);
    if (c == nullptr) return fail("no component '" + w[2] + "' on '" + w[1] + "'");
    // Looked up by the component's own type name, not by the word in the command.
    const TypeInfo* info = TypeRegistry::global().find(c->typeName());
    if (info == nullptr) return fail("component '" + w[2] + "' is not registered");
    if (cmd == "field") {
      const FieldInfo* f = info->findField(w[3]);
      if (f == nullptr) return fail("no field '" + w[3] + "' on " + w[2]);
      return json{{"ok", true}, {"value", f->write(*c)}};
    }
    const MethodInfo* m = info->findMethod(w[3]);
    if (m == nullptr) return fail("no bindable method '" + w[3] + "' on " + w[2]);
    BindArg arg;
    // The method decides how the argument is read, and just the member for that kind is filled in
    // below.
    arg.kind = m->arg;
    const std::string a = n > 4 ? w[4] : std::string();
    // Counts words instead of testing for empty text, so a quoted "" is a valid string argument.
    if (m->arg != BindArg::Kind::None && n < 5)
      return fail(std::string("method ") + w[3] + " takes an argument (" + bindArgKindName(m->arg) + ")");
    switch (m->arg) {
      case BindArg::Kind::None: break;
      case BindArg::Kind::Object: {
        SceneObject* target = engine_.scene().findPath(a);
        if (target == nullptr) return fail("no object at path '" + a + "'");
        arg.object = refTo(target);
        break;
      }
      case BindArg::Kind::Int: {
        int64_t v = 0;
        // 3000000000 fits the 64-bit value but not an int, so it is refused rather than cut down.
        if (!toInt(a, v) || v < INT32_MIN || v > INT32_MAX) return fail("expected an int, got '" + a + "'");
        arg.i = static_cast<int32_t>(v);
        break;
      }
      case BindArg::Kind::Bool:
        // Exact words only: 1, 0 or True are refused.
        if (a != "true" && a != "false") return fail("expected true or false, got '" + a + "'");
        arg.b = a == "true";
        break;
      case BindArg::Kind::Float: {
        double v = 0;
        if (!toDouble(a, v)) return fail("expected a number, got '" + a + "'");
        arg.f = static_cast<float>(v);
        break;
      }
      case BindArg::Kind::String: arg.s = a; break;
    }
    m->call(*c, arg);
    // Says that the call was made; whatever the method returns is not reported.
    return json{{"ok", true}};
  }
  if (cmd == "find" || cmd == "find-tag" || cmd == "with") {
    if (auto e = need(1, "find NAME | find-tag TAG | with COMPONENT")) return *e;
    json paths = json::array();
    // Searches the active objects alone. No match gives an empty list, not an error.
    for (SceneObject* o : engine_.scene().activeObjects()) {
      const bool hit = cmd == "find"     ? o->name() == w[1]
                       : cmd == "find-tag" ? o->tag() == w[1]
                                           : o->getComponent(w[1]) != nullptr;
      if (hit) paths.push_back(engine_.scene().pathOf(o));
    }
    return json{{"ok", true}, {"paths", paths}};
  }
  if (cmd == "children") {
    if (auto e = need(1, "children PATH")) return *e;
    json err;
    SceneObject* o = resolve(w[1], err);
    if (o == nullptr) return err;
    json paths = json::array();
    // Direct children only, hidden ones included.
    for (const auto& c : o->children()) paths.push_back(engine_.scene().pathOf(c.get()));
    return json{{"ok", true}, {"paths", paths}};
  }
  if (cmd == "pref") {
    if (auto e = need(1, "pref KEY [VALUE]")) return *e;
    auto* store = engine_.service<PreferenceStore>();
    if (store == nullptr) return fail("no store");
    if (n > 2) {
      int64_t v = 0;
      if (!toInt(w[2], v) || v < INT32_MIN || v > INT32_MAX)
        return fail("expected a 32-bit integer, got '" + w[2] + "'");
      // With a value the command writes first and then falls through to the read, so both forms
      // answer alike. "exists" tells a stored number from the result for a missing key.
      store->setInt(w[1], static_cast<int32_t>(v));
    }
    return json{{"ok", true}, {"value", store->getInt(w[1])}, {"exists", store->hasKey(w[1])}};
  }
  if (cmd == "ads") {
    auto* sandbox = engine_.service<AdSandbox>();
    if (sandbox == nullptr) return fail("no ad sandbox");
    if (n == 2 && w[1] == "calls") return json{{"ok", true}, {"calls", adsDriverCalls(*sandbox)}};
    // The word count must match exactly here, unlike in the commands that use need().
    if (n != 4) return fail("usage: ads NETWORK FORMAT fill|fail|silent, or ads calls");
    std::string reply;
    if (!adsDriverSet(*sandbox, w[1], w[2], w[3], reply)) return fail(reply);
    return json{{"ok", true}};
  }
  if (cmd == "log") {
    return json{{"ok", true}, {"lines", engine_.log().takeNew()}};
  }
  return fail("unknown command '" + cmd + "'");
}

// The quit flags are tested before getline, so the loop does not wait for another line after a
// quit. Each line read gets one reply, a blank one included, which keeps requests and replies in
// step. The result is 0 even when commands failed.
int Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && !engine_.quitRequested() && std::getline(in, line)) {
    json reply;
    try {
      reply = handle(line);
    } catch (const std::exception& e) {
      // An exception becomes an ordinary error reply and the session carries on. Whatever the
      // command changed before throwing stays changed.
      reply = fail(std::string("internal error: ") + e.what());
    }
    // Indent -1 keeps the reply on one line, which the protocol relies on. Invalid UTF-8, say from
    // an object name, is replaced; the default handler would throw, and this line is outside the
    // try block.
    out << reply.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    // A client waiting for the reply before it sends more would hang if the text stayed in the
    // buffer.
    out.flush();
  }
  return 0;
}

}  // namespace sky::app
