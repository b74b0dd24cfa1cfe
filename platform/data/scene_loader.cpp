/*
 * Turns scene and template JSON into trees of SceneObjects and plugs that into the engine as its
 * scene and template builders. A Builder serves one load: buildObject creates an object, applies
 * its properties and components and recurses into children, while buildInstance expands a template
 * and then lays the instance's own values and overrides on top. Both keep the shared LoadContext
 * place current, so errors name the right spot and references get the right scope. References are
 * queued during the build and resolved by finish() once the tree is complete, and the result is
 * handed out after that succeeds.
 */
#include "platform/data/scene_loader.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/core/engine.h"
#include "platform/data/field_codecs.h"
#include "platform/data/json_file.h"
#include "platform/data/load_context.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using Keys = std::initializer_list<std::string_view>;

// Deeper than any real scene; keeps a runaway file from exhausting the stack.
constexpr int kMaxDepth = 200;

const Keys kObjectKeys = {"name", "tag", "active", "position", "rotation", "scale",
                          "survivesLoad", "components", "children"};
// An instance has no "components" or "children" of its own; it extends the template through
// "addComponents" and "addChildren" inside "overrides". checkKeys rejects a key missing from its
// list, so a new property must be added to each list where it is allowed.
const Keys kInstanceKeys = {"template", "name", "tag", "active", "position", "rotation",
                            "scale", "survivesLoad", "overrides"};
const Keys kOverrideKeys = {"path", "name", "tag", "active", "position", "rotation",
                            "scale", "fields", "addComponents", "addChildren"};
const Keys kComponentKeys = {"type", "enabled", "fields"};

// Where an object sits: a scene root, a child, or the root of a template file.
enum class Kind { SceneRoot, Child, TemplateRoot };

// The outcome of reading one template file: missing, bad (error is set), or usable, in which case
// json is an object whose sole key "root" holds an object.
struct TemplateDoc {
  std::shared_ptr<const std::string> file;
  Json json;
  bool missing = false;
  std::string error;  // a full error line when the file is bad
};

// Meant for a single load: error_, the fix-up queue, the template cache and the asset cache are
// not reset between calls.
class Builder {
 public:
  Builder(const fs::path& assetsDir, const TypeRegistry& types)
      : assets_(assetsDir), types_(types), ctx_(assetsDir, types) {}

  bool scene(const std::string& file, std::vector<std::shared_ptr<SceneObject>>& out,
             std::string& error) {
    const bool ok = guarded([&] { return buildScene(file, out); });
    if (!ok) error = error_;
    return ok;
  }

  bool instance(const std::string& name, std::shared_ptr<SceneObject>& out, std::string& error) {
    const bool ok = guarded([&] {
      // Loading a template by name is treated as an instance with no overrides, so it shares the
      // cycle checks and error handling of nested templates. The depth starts at 0 and the path is
      // empty.
      Json j = Json::object();
      j["template"] = name;
      auto root = buildInstance(j, "", Kind::TemplateRoot, 0);
      if (!root || !finish()) return false;
      out = std::move(root);
      return true;
    });
    if (!ok) error = error_;
    return ok;
  }

  const std::vector<std::string>& warnings() const { return ctx_.warnings(); }

 private:
  // Data never crashes the game: anything thrown while building becomes the error line.
  template <class F>
  bool guarded(F&& body) {
    // By the time the handler runs, the PlaceGuards inside body have unwound, so the line for an
    // exception names at most the scene file, not the object being built.
    try {
      return body();
    } catch (const std::exception& e) {
      return fail(std::string("unexpected error: ") + e.what());
    }
  }

  // The first error wins. It is recorded at the deepest point, while the place still describes the
  // culprit, and callers then just pass the false or nullptr upwards.
  bool fail(std::string_view message) {
    if (error_.empty()) error_ = ctx_.errorLine(message);
    return false;
  }
  template <class T = SceneObject>
  std::shared_ptr<T> failNull(std::string_view message) {
    fail(message);
    return nullptr;
  }

  bool finish() { return ctx_.runFixups(error_); }

  // Expects j to be an object, which callers check first. Rejecting unknown keys turns a misspelt
  // property into an error instead of a silently ignored value.
  bool checkKeys(const Json& j, Keys allowed) {
    for (const auto& [key, val] : j.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
        return fail("unknown key '" + key + "'");
      }
    }
    return true;
  }

  bool buildScene(const std::string& file, std::vector<std::shared_ptr<SceneObject>>& out) {
    // The roots live here until the fix-ups, which resolve scene paths against them, are done.
    std::vector<std::shared_ptr<SceneObject>> roots;
    auto label = std::make_shared<const std::string>("scenes/" + file);
    // Each queued fix-up copies this place, including the pointer to the local roots vector, so
    // finish() has to run before roots is moved from or goes out of scope.
    ctx_.place() = LoadContext::Place{label, "", "", nullptr, RefScope{&roots, nullptr}};
    Json doc;
    if (readJsonFile(assets_ / "scenes" / file, *label, doc, error_) != JsonFileStatus::Ok) {
      return false;
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      return fail("expected {\"objects\": [...]}");
    }
    if (!checkKeys(doc, {"objects"})) return false;
    // Counts names among siblings to keep paths distinct: two roots named "Crate" get the paths
    // "Crate" and "Crate#1". The suffix is part of the path; the object's name stays "Crate".
    std::unordered_map<std::string, int> seen;
    for (const Json& oj : doc["objects"]) {
      const std::string name = declaredName(oj);
      auto obj = buildObject(oj, segment(name, seen[name]++), Kind::SceneRoot, 0);
      if (!obj) return false;
      roots.push_back(std::move(obj));
    }
    if (!finish()) return false;
    // Assigned after everything has succeeded, so a failed load leaves the caller's vector as it
    // was.
    out = std::move(roots);
    return true;
  }

  static std::string segment(const std::string& name, int index) {
    return index == 0 ? name : name + "#" + std::to_string(index);
  }

  // The name an object will have, known before it is built (for the paths in error lines).
  std::string declaredName(const Json& j) {
    // An explicit name comes first, then the name declared by the template's root, then "Object",
    // matching what the build will produce. An unusable template is not reported here; its own
    // name stands in, and buildInstance raises the error afterwards.
    if (!j.is_object()) return "Object";
    if (const auto n = j.find("name"); n != j.end() && n->is_string()) return n->get<std::string>();
    if (const auto t = j.find("template"); t != j.end() && t->is_string()) {
      const TemplateDoc& doc = templateDoc(t->get<std::string>());
      if (doc.error.empty() && !doc.missing) return declaredName(doc.json["root"]);
      return t->get<std::string>();
    }
    return "Object";
  }

  // Failed reads are cached too. Callers hold the returned reference while nested templates add
  // more entries, which works because inserting into a std::map does not move existing ones; a
  // vector or another container that relocates its elements would break this.
  const TemplateDoc& templateDoc(const std::string& name) {
    if (const auto it = templates_.find(name); it != templates_.end()) return it->second;
    TemplateDoc doc;
    doc.file = std::make_shared<const std::string>("templates/" + name + ".json");
    const JsonFileStatus st =
        readJsonFile(assets_ / "templates" / (name + ".json"), *doc.file, doc.json, doc.error);
    if (st == JsonFileStatus::Missing) {
      doc.missing = true;
      // Cleared so that buildInstance can word the message itself, at the place that asked for the
      // template. Other errors are about the template file and keep that file's label.
      doc.error.clear();
    } else if (st == JsonFileStatus::Ok &&
               (!doc.json.is_object() || doc.json.size() != 1 || !doc.json.contains("root") ||
                !doc.json["root"].is_object())) {
      doc.error = *doc.file + ": expected {\"root\": {...}}";
    }
    return templates_.emplace(name, std::move(doc)).first->second;
  }

  std::shared_ptr<SceneObject> buildObject(const Json& j, const std::string& path, Kind kind,
                                           int depth) {
    PlaceGuard guard(ctx_);
    ctx_.place().objectPath = path;
    ctx_.place().self = nullptr;
    // Depth grows by one per level of children; expanding a template adds nothing. Roots start at
    // 0, so level 200 is accepted and level 201 fails.
    if (depth > kMaxDepth) return failNull("objects nested too deep");
    if (!j.is_object()) return failNull("expected an object");
    // Must come before the key check, since an instance allows a different set of keys.
    if (j.contains("template")) return buildInstance(j, path, kind, depth);
    if (!checkKeys(j, kObjectKeys)) return nullptr;
    std::string name = "Object";
    if (const auto n = j.find("name"); n != j.end()) {
      if (!n->is_string()) return failNull("\"name\" must be a string");
      name = n->get<std::string>();
    }
    auto obj = SceneObject::make(std::move(name));
    ctx_.place().self = obj.get();
    // References written in a template file resolve below its root.
    if (kind == Kind::TemplateRoot) ctx_.place().scope = RefScope{nullptr, obj.get()};
    // The place now holds the final self and scope. Fields read from here on may queue fix-ups
    // that copy both, so setting either one later would leave those fix-ups with the wrong values.
    if (!applyProps(*obj, j, kind)) return nullptr;
    if (const auto c = j.find("components"); c != j.end() && !addComponents(*obj, *c)) {
      return nullptr;
    }
    if (const auto c = j.find("children"); c != j.end() && !addChildren(*obj, *c, path, depth)) {
      return nullptr;
    }
    return obj;
  }

  std::shared_ptr<SceneObject> buildInstance(const Json& j, const std::string& path, Kind kind,
                                             int depth) {
    PlaceGuard guard(ctx_);
    ctx_.place().objectPath = path;
    ctx_.place().self = nullptr;
    if (!checkKeys(j, kInstanceKeys)) return nullptr;
    // Callers guarantee that the key exists; indexing a const Json with a missing key is undefined
    // behaviour.
    const Json& t = j["template"];
    if (!t.is_string() || t.get_ref<const std::string&>().empty()) {
      return failNull("\"template\" must be a template name");
    }
    const std::string name = t.get<std::string>();
    // stack_ lists the templates being expanded, outermost first. If A contains B and B contains A
    // again, the stack is A, B and the message reads "A -> B -> A". Using one template several
    // times side by side is fine, because its name is popped after each expansion.
    if (const auto it = std::find(stack_.begin(), stack_.end(), name); it != stack_.end()) {
      std::string chain;
      for (auto s = it; s != stack_.end(); ++s) chain += *s + " -> ";
      return failNull("template cycle: " + chain + name);
    }
    const TemplateDoc& doc = templateDoc(name);
    if (doc.missing) return failNull("template '" + name + "' not found (" + *doc.file + ")");
    if (!doc.error.empty()) {
      // doc.error is already a full line naming the template file, so it bypasses fail(), which
      // would prefix the place of the instance.
      if (error_.empty()) error_ = doc.error;
      return nullptr;
    }

    std::shared_ptr<SceneObject> root;
    {
      // The template's own content: its file, its paths, references below its root.
      PlaceGuard inner(ctx_);
      // The scope starts empty because the root does not exist yet; buildObject fills it in as
      // soon as it has made the object.
      ctx_.place() = LoadContext::Place{doc.file, "", "", nullptr, RefScope{}};
      const Json& rj = doc.json["root"];
      stack_.push_back(name);
      root = buildObject(rj, declaredName(rj), Kind::TemplateRoot, depth);
      stack_.pop_back();
    }
    if (!root) return nullptr;

    // What the instance sets is data of the file that wrote it, resolved in that file's scope.
    ctx_.place().self = root.get();
    // When this instance is itself the root of a template, that file's references resolve below
    // it. Otherwise the scope stays that of the surrounding file, so an instance in a scene can
    // refer to other scene objects.
    if (kind == Kind::TemplateRoot) ctx_.place().scope = RefScope{nullptr, root.get()};
    if (const auto n = j.find("name"); n != j.end()) {
      if (!n->is_string()) return failNull("\"name\" must be a string");
      root->setName(n->get<std::string>());
    }
    // Properties absent from the instance keep the values the template gave them, since applyProps
    // touches just the keys it finds.
    if (!applyProps(*root, j, kind)) return nullptr;
    if (const auto ov = j.find("overrides"); ov != j.end()) {
      if (!ov->is_array()) return failNull("\"overrides\" must be an array");
      // Overrides run in list order, each on the tree as the earlier ones left it.
      for (const Json& o : *ov) {
        if (!applyOverride(*root, o, path, name, depth)) return nullptr;
      }
    }
    return root;
  }

  bool applyOverride(SceneObject& root, const Json& o, const std::string& instancePath,
                     const std::string& templateName, int depth) {
    PlaceGuard guard(ctx_);
    if (!o.is_object()) return fail("an override must be an object");
    if (!checkKeys(o, kOverrideKeys)) return false;
    std::string rel;
    if (const auto p = o.find("path"); p != o.end()) {
      if (!p->is_string()) return fail("override \"path\" must be a string");
      rel = p->get<std::string>();
    }
    // A missing "path" leaves rel empty, which stands for the instance root, as does ".". The
    // lookup happens before the place changes, so a failed one is reported at the instance.
    SceneObject* target = findBelow(root, rel);
    if (target == nullptr) {
      return fail("override path '" + rel + "' not found in template '" + templateName + "'");
    }
    const bool atRoot = rel.empty() || rel == ".";
    // For error lines: with the instance at "Base/Heli" and rel "Rotor" this gives
    // "Base/Heli/Rotor". A template loaded on its own has an empty instance path, which leaves
    // just "Rotor".
    const std::string path =
        atRoot ? instancePath : (instancePath.empty() ? rel : instancePath + "/" + rel);
    ctx_.place().objectPath = path;
    ctx_.place().self = target;
    if (const auto n = o.find("name"); n != o.end()) {
      if (!n->is_string()) return fail("\"name\" must be a string");
      target->setName(n->get<std::string>());
    }
    if (!applyProps(*target, o, Kind::Child)) return false;
    if (const auto f = o.find("fields"); f != o.end()) {
      if (!f->is_object()) return fail("override \"fields\" must be {\"Component\": {...}}");
      // Values go to components already on the target. "addComponents" is handled afterwards, so a
      // component added by this same override takes its values from its own "fields". Overriding a
      // reference also replaces the fix-up the template queued for it, as both use the field's
      // address as key, and the new path resolves in the scope of the file that wrote the
      // override.
      for (const auto& [type, values] : f->items()) {
        const TypeInfo* info = types_.find(type);
        if (info == nullptr) return fail("unknown component type '" + type + "'");
        Component* c = target->getComponent(type);
        if (c == nullptr) return fail("no " + type + " component here to override");
        if (!setFields(*c, *info, values)) return false;
      }
    }
    if (const auto c = o.find("addComponents"); c != o.end() && !addComponents(*target, *c)) {
      return false;
    }
    if (const auto c = o.find("addChildren");
        c != o.end() && !addChildren(*target, *c, path, depth)) {
      return false;
    }
    return true;
  }

  // tag, active, transform and survivesLoad of an object, an instance root or an override target.
  bool applyProps(SceneObject& obj, const Json& j, Kind kind) {
    if (const auto v = j.find("tag"); v != j.end()) {
      if (!v->is_string()) return fail("\"tag\" must be a string");
      obj.setTag(v->get<std::string>());
    }
    if (const auto v = j.find("active"); v != j.end()) {
      if (!v->is_boolean()) return fail("\"active\" must be true or false");
      obj.setActive(v->get<bool>());
    }
    Vec3 vec{0.0f};
    std::string err;
    if (const auto v = j.find("position"); v != j.end()) {
      if (!FieldCodec<Vec3>::read(*v, vec, ctx_, err)) return fail("position: " + err);
      obj.setLocalPosition(vec);
    }
    if (const auto v = j.find("rotation"); v != j.end()) {
      if (!FieldCodec<Vec3>::read(*v, vec, ctx_, err)) return fail("rotation: " + err);
      obj.setLocalEulerAngles(vec);
    }
    if (const auto v = j.find("scale"); v != j.end()) {
      if (!FieldCodec<Vec3>::read(*v, vec, ctx_, err)) return fail("scale: " + err);
      obj.setLocalScale(vec);
    }
    if (const auto v = j.find("survivesLoad"); v != j.end()) {
      if (!v->is_boolean()) return fail("\"survivesLoad\" must be true or false");
      // Only true is refused on a child; an explicit false passes.
      if (kind == Kind::Child && v->get<bool>()) {
        return fail("\"survivesLoad\" is only for root objects");
      }
      obj.setSurvivesLoad(v->get<bool>());
    }
    return true;
  }

  bool addComponents(SceneObject& obj, const Json& list) {
    if (!list.is_array()) return fail("components must be an array");
    for (const Json& cj : list) {
      if (!cj.is_object()) return fail("a component must be an object");
      if (!checkKeys(cj, kComponentKeys)) return false;
      const auto type = cj.find("type");
      if (type == cj.end() || !type->is_string()) return fail("a component needs a \"type\"");
      const TypeInfo* info = types_.find(type->get_ref<const std::string&>());
      // A type that is registered without a create function cannot be built from data and is
      // reported as unknown.
      if (info == nullptr || !info->create) {
        return fail("unknown component type '" + type->get<std::string>() + "'");
      }
      std::shared_ptr<Component> c = info->create();
      // Attached before its fields are read: fix-ups keep addresses inside the component, so it
      // has to stay alive until finish(), and from here on the object holds it.
      obj.attachComponent(c);
      if (const auto en = cj.find("enabled"); en != cj.end()) {
        if (!en->is_boolean()) return fail(info->name + ": \"enabled\" must be true or false");
        c->setEnabled(en->get<bool>());
      }
      if (const auto f = cj.find("fields"); f != cj.end() && !setFields(*c, *info, *f)) {
        return false;
      }
    }
    return true;
  }

  bool setFields(Component& c, const TypeInfo& info, const Json& fields) {
    if (!fields.is_object()) return fail("the fields of " + info.name + " must be an object");
    for (const auto& [name, value] : fields.items()) {
      PlaceGuard guard(ctx_);
      // Set per field, and undone by the guard at the end of each pass, so that errors and queued
      // fix-ups name this field. That is why the messages below leave the name out.
      ctx_.place().field = name;
      const FieldInfo* fi = info.findField(name);
      if (fi == nullptr) return fail("no such field in " + info.name);
      std::string err;
      if (!fi->read(c, value, ctx_, err)) return fail(err);
    }
    return true;
  }

  bool addChildren(SceneObject& parent, const Json& list, const std::string& parentPath,
                   int depth) {
    if (!list.is_array()) return fail("children must be an array");
    // Children added by an override come after the template's own: count those names too.
    std::unordered_map<std::string, int> seen;
    // With two "Wheel" children already present, an added "Wheel" starts at count 2 and gets the
    // path segment "Wheel#2".
    for (const auto& ch : parent.children()) ++seen[ch->name()];
    for (const Json& cj : list) {
      const std::string name = declaredName(cj);
      const std::string seg = segment(name, seen[name]++);
      auto child = buildObject(cj, parentPath.empty() ? seg : parentPath + "/" + seg, Kind::Child,
                               depth + 1);
      if (!child) return false;
      // The child joins its parent once its whole subtree is built. Reference paths are not looked
      // up until finish(), so they can still reach siblings that come later in the list.
      parent.addChild(std::move(child));
    }
    return true;
  }

  fs::path assets_;
  const TypeRegistry& types_;
  LoadContext ctx_;
  std::map<std::string, TemplateDoc, std::less<>> templates_;  // parsed once per load
  std::vector<std::string> stack_;                             // templates being expanded
  std::string error_;
};

}  // namespace

SceneLoader::SceneLoader(std::filesystem::path assetsDir, const TypeRegistry& types)
    : assetsDir_(std::move(assetsDir)), types_(types) {}

bool SceneLoader::loadScene(const std::string& file, std::vector<std::shared_ptr<SceneObject>>& out,
                            std::string& error, std::vector<std::string>* warnings) const {
  // A new Builder per call means that template files are parsed again and assets requested again
  // on each load, so edits on disk are picked up.
  Builder b(assetsDir_, types_);
  const bool ok = b.scene(file, out, error);
  // Copied on failure as well, replacing whatever the caller's vector held.
  if (warnings != nullptr) *warnings = b.warnings();
  return ok;
}

bool SceneLoader::loadTemplate(const std::string& name, std::shared_ptr<SceneObject>& out,
                               std::string& error, std::vector<std::string>* warnings) const {
  Builder b(assetsDir_, types_);
  const bool ok = b.instance(name, out, error);
  if (warnings != nullptr) *warnings = b.warnings();
  return ok;
}

bool readBuildList(const std::filesystem::path& assetsDir, std::vector<std::string>& scenes,
                   std::string& error) {
  const std::string label = "scenes/buildlist.json";
  Json doc;
  if (readJsonFile(assetsDir / "scenes" / "buildlist.json", label, doc, error) !=
      JsonFileStatus::Ok) {
    return false;
  }
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    error = label + ": expected {\"scenes\": [\"file.json\", ...]}";
    return false;
  }
  std::vector<std::string> list;
  for (const Json& s : doc["scenes"]) {
    if (!s.is_string() || s.get_ref<const std::string&>().empty()) {
      // list.size() equals the index of the current entry, because each earlier one was pushed: a
      // bad third entry is reported as scenes[2].
      error = label + ": scenes[" + std::to_string(list.size()) + "]: expected a file name";
      return false;
    }
    list.push_back(s.get<std::string>());
  }
  // The caller's list is replaced only when the whole file is valid.
  scenes = std::move(list);
  return true;
}

bool installSceneData(Engine& engine, const std::filesystem::path& assetsDir, std::string& error) {
  std::vector<std::string> scenes;
  // Read before the engine is touched, so a bad build list leaves both its list and its builders
  // unchanged.
  if (!readBuildList(assetsDir, scenes, error)) return false;
  engine.setBuildList(std::move(scenes));
  installSceneBuilders(engine, assetsDir);
  return true;
}

void installSceneBuilders(Engine& engine, const std::filesystem::path& assetsDir) {
  // Both callbacks share ownership of this loader, so it lives as long as the engine keeps either
  // of them.
  auto loader = std::make_shared<const SceneLoader>(assetsDir);
  engine.setSceneBuilder([loader](Engine& e, const std::string& file,
                                  std::vector<std::shared_ptr<SceneObject>>& out,
                                  std::string& err) {
    std::vector<std::string> warnings;
    const bool ok = loader->loadScene(file, out, err, &warnings);
    // Logged before the result is checked, so warnings show up even when the load fails.
    for (const auto& line : warnings) e.log().write(line);
    return ok;
  });
  engine.setTemplateBuilder([loader](Engine& e, const std::string& name,
                                     std::vector<std::shared_ptr<SceneObject>>& out,
                                     std::string& err) {
    std::shared_ptr<SceneObject> root;
    std::vector<std::string> warnings;
    const bool ok = loader->loadTemplate(name, root, err, &warnings);
    for (const auto& line : warnings) e.log().write(line);
    if (!ok) return false;
    // Appends to out, unlike the scene builder, whose load replaces the vector's contents. Nothing
    // is added on failure.
    out.push_back(std::move(root));
    return true;
  });
}

}  // namespace sky
