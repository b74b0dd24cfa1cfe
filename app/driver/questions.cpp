/*
 * Answers questions about the scene, the UI, saved values, ad calls and the log by collecting what
 * the engine and its services report into JSON. Path and component lookups go through the shared
 * argument helpers, whose error reply is returned unchanged. The three searches for active objects
 * share one filter and differ only in their test. The help answer is made from the command table,
 * so it needs no session.
 */
#include "app/driver/questions.h"

#include "app/driver/arguments.h"
#include "app/driver/command_table.h"
#include "app/driver/replies.h"
#include "platform/adnet/ad_driver.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/data/type_registry.h"
#include "platform/store/preference_store.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layer.h"

namespace sky::app::questions {

using nlohmann::json;

namespace {

// The paths of the active objects `hit` picks, in tree order.
template <class Hit>
json activePaths(DriverSession& s, Hit hit) {
  // Starts as an empty array, so a search that finds nothing replies with ok and an empty list,
  // not with null or an error. Objects that are inactive are not searched.
  json paths = json::array();
  for (SceneObject* o : s.engine.scene().activeObjects()) {
    if (hit(*o)) paths.push_back(s.engine.scene().pathOf(o));
  }
  return json{{"ok", true}, {"paths", paths}};
}

}  // namespace

json state(DriverSession& s, const CommandWords&) {
  const Time& t = s.engine.time();
  return json{{"ok", true},
              {"scene", s.engine.currentSceneIndex()},
              {"timeScale", replyNumber(t.timeScale())},
              {"frame", t.frameCount()},
              {"time", t.time()}};
}

json uiItems(DriverSession& s, const CommandWords&) {
  auto* ui = s.engine.service<UiLayer>();
  if (ui == nullptr) return replyError("no UI layer");
  json items = json::array();
  for (const UiItem& it : ui->interactables()) {
    json item{{"path", s.engine.scene().pathOf(it.object)},
              {"rect", json::array({replyNumber(it.rect.x), replyNumber(it.rect.y), replyNumber(it.rect.w),
                                    replyNumber(it.rect.h)})},
              {"bindings", it.bindings},
              {"reachable", it.reachable}};
    // The text key is present for every item, with null standing for no text, so a reader need not
    // test for the key.
    item["text"] = it.text.empty() ? json(nullptr) : json(it.text);
    items.push_back(item);
  }
  return json{{"ok", true}, {"items", items}};
}

json getObject(DriverSession& s, const CommandWords& w) {
  json err;
  SceneObject* o = objectAt(s, w[1], err);
  if (o == nullptr) return err;
  json r{{"ok", true},
         {"name", o->name()},
         {"tag", o->tag()},
         {"active", o->active()},
         {"activeInTree", o->activeInTree()},
         {"position", replyVector(o->position())},
         {"rotation", replyVector(o->eulerAngles())},
         {"scale", replyVector(o->localScale())}};
  // These three keys appear only when the object has the matching component: a slider without a
  // label adds value but no text.
  if (auto* label = o->getComponent<TextLabel>()) r["text"] = label->text;
  if (auto* image = o->getComponent<Image>()) r["fill"] = replyNumber(image->fillAmount());
  if (auto* slider = o->getComponent<Slider>()) r["value"] = replyNumber(slider->value());
  return r;
}

json fieldValue(DriverSession& s, const CommandWords& w) {
  json err;
  const TypeInfo* type = nullptr;
  Component* c = registeredComponent(s, w[1], w[2], type, err);
  if (c == nullptr) return err;
  // Only fields known to the registered type can be asked for; any other name gets an error reply.
  const FieldInfo* f = type->findField(w[3]);
  if (f == nullptr) return replyError("no field '" + w[3] + "' on " + w[2]);
  // Here write goes from the component's field to JSON, so this is the reading direction.
  return json{{"ok", true}, {"value", f->write(*c)}};
}

json findByName(DriverSession& s, const CommandWords& w) {
  // The whole name must match, case included. Several objects can share a name, so the reply is a
  // list of paths.
  return activePaths(s, [&](const SceneObject& o) { return o.name() == w[1]; });
}

json findByTag(DriverSession& s, const CommandWords& w) {
  return activePaths(s, [&](const SceneObject& o) { return o.tag() == w[1]; });
}

json findWithComponent(DriverSession& s, const CommandWords& w) {
  return activePaths(s, [&](const SceneObject& o) { return o.getComponent(w[1]) != nullptr; });
}

json children(DriverSession& s, const CommandWords& w) {
  json err;
  SceneObject* o = objectAt(s, w[1], err);
  if (o == nullptr) return err;
  json paths = json::array();
  // Direct children only, and inactive ones are listed too, unlike in the searches above.
  for (const auto& c : o->children()) paths.push_back(s.engine.scene().pathOf(c.get()));
  return json{{"ok", true}, {"paths", paths}};
}

json prefValue(DriverSession& s, const CommandWords& w) {
  auto* store = s.engine.service<PreferenceStore>();
  if (store == nullptr) return replyError("no store");
  // A missing key reads as 0, so exists is what tells it apart from a stored 0.
  return json{{"ok", true}, {"value", store->getInt(w[1])}, {"exists", store->hasKey(w[1])}};
}

json adsCalls(DriverSession& s, const CommandWords&) {
  auto* sandbox = s.engine.service<AdSandbox>();
  if (sandbox == nullptr) return replyError("no ad sandbox");
  // Each request covers the calls since the previous one, so a caller that needs the full history
  // has to keep the earlier replies.
  return json{{"ok", true}, {"calls", adsDriverCalls(*sandbox)}};
}

// Takes the lines that are new since the last request; asking twice in a row does not repeat them.
json logLines(DriverSession& s, const CommandWords&) { return json{{"ok", true}, {"lines", s.engine.log().takeNew()}}; }

json help(DriverSession&, const CommandWords&) { return json{{"ok", true}, {"lines", driverHelpLines()}}; }

}  // namespace sky::app::questions
