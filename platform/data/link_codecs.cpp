/*
 * Turns the JSON form of an event, an array of bindings, into callbacks. The work has two stages:
 * reading checks shapes, component types, methods and argument kinds against the type registry,
 * and a deferred step then resolves paths to objects and fills the event. The Binding list carries
 * the results from the first stage to the second. Errors travel up through err, gaining the index
 * of the failing binding on the way. A few helpers for reading references are here too.
 */
#include <cmath>
#include <limits>

#include "platform/core/number_text.h"
#include "platform/data/field_codecs.h"

namespace sky {
namespace detail {

std::string indexPrefix(size_t i) {
  std::string s = "[";
  s += std::to_string(i);
  s += "]: ";
  return s;
}

// Null and an empty string both end as an empty path. On an error the path is left as it was.
bool readRefPath(const Json& j, std::string& path, std::string& err) {
  if (j.is_null()) {
    path.clear();
    return true;
  }
  if (!j.is_string()) {
    err = "expected a path (a string) or null";
    return false;
  }
  path = j.get<std::string>();
  return true;
}

// Falls back to a general phrase for a type that has no registered name, so an error message can
// still be built.
std::string componentKindName(const TypeRegistry& types, std::type_index type) {
  if (const std::string* name = types.nameOf(type)) return *name;
  return "component of the field's type";
}

}  // namespace detail

namespace {

constexpr const char* kSelf = "@self";

// One parsed binding. Either isSetActive is true and activeValue counts, or component, method and
// call are filled. Paths stay as text here, and arg.object is set only in bindAll.
struct Binding {
  std::string target;
  bool isSetActive = false;
  bool activeValue = false;
  std::string component;
  std::string method;
  std::function<void(Component&, const BindArg&)> call;
  BindArg arg;
  std::string argPath;  // for an object argument
};

bool readArg(const Json& j, Binding& b, std::string& err) {
  if (j.is_null()) return true;  // no argument
  const char* kShape =
      "\"arg\" must be one of {\"object\": path}, {\"int\": n}, {\"bool\": b}, {\"float\": f}, "
      "{\"string\": s}";
  // Exactly one key is required, which also makes reading the first entry below valid.
  if (!j.is_object() || j.size() != 1) {
    err = kShape;
    return false;
  }
  const auto first = j.begin();
  const std::string& key = first.key();
  const Json& val = first.value();
  if (key == "object" && val.is_string() && !val.get_ref<const std::string&>().empty()) {
    b.arg.kind = BindArg::Kind::Object;
    b.argPath = val.get<std::string>();
  } else if (key == "int" && val.is_number_integer()) {
    const auto x = val.get<int64_t>();
    // The value is read as 64 bits so that the range can be tested before narrowing; 2147483648 is
    // refused rather than wrapped.
    if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) {
      err = "\"int\" argument out of the 32-bit range";
      return false;
    }
    b.arg.kind = BindArg::Kind::Int;
    b.arg.i = static_cast<int32_t>(x);
  } else if (key == "bool" && val.is_boolean()) {
    b.arg.kind = BindArg::Kind::Bool;
    // Kinds are matched by JSON type without conversion from text or numbers, so 1 is not taken
    // for true.
    b.arg.b = val.get<bool>();
  } else if (key == "float" && val.is_number()) {
    const double d = val.get<double>();
    // The limit lies just under the largest float, about 3.4e38, so the cast cannot overflow. A
    // NaN would pass the size comparison, hence the separate finite test.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) {
      err = "\"float\" argument out of range";
      return false;
    }
    b.arg.kind = BindArg::Kind::Float;
    b.arg.f = static_cast<float>(d);
  } else if (key == "string" && val.is_string()) {
    b.arg.kind = BindArg::Kind::String;
    b.arg.s = val.get<std::string>();
  } else {
    err = kShape;
    return false;
  }
  return true;
}

bool readBinding(const Json& j, const TypeRegistry& types, Binding& b, std::string& err) {
  if (!j.is_object()) {
    err = "expected a binding object";
    return false;
  }
  // Unknown keys are refused, so a misspelt "arg" gives an error instead of a binding without its
  // argument.
  for (const auto& [key, val] : j.items()) {
    if (key != "target" && key != "component" && key != "method" && key != "arg" &&
        key != "setActive") {
      err = "unknown binding key '" + key + "'";
      return false;
    }
  }
  const auto target = j.find("target");
  if (target == j.end() || !target->is_string() || target->get_ref<const std::string&>().empty()) {
    err = "a binding needs a \"target\" path";
    return false;
  }
  b.target = target->get<std::string>();
  if (const auto sa = j.find("setActive"); sa != j.end()) {
    if (!sa->is_boolean()) {
      err = "\"setActive\" must be true or false";
      return false;
    }
    if (j.contains("component") || j.contains("method") || j.contains("arg")) {
      err = "a setActive binding takes no component, method or arg";
      return false;
    }
    // Returns with call still empty, so bindAll has to test isSetActive before it looks for a
    // component.
    b.isSetActive = true;
    b.activeValue = sa->get<bool>();
    return true;
  }
  const auto comp = j.find("component");
  const auto method = j.find("method");
  if (comp == j.end() || !comp->is_string() || method == j.end() || !method->is_string()) {
    err = "a binding needs \"component\" and \"method\" (or \"setActive\")";
    return false;
  }
  b.component = comp->get<std::string>();
  b.method = method->get<std::string>();
  const TypeInfo* info = types.find(b.component);
  if (info == nullptr) {
    err = "unknown component type '" + b.component + "'";
    return false;
  }
  const MethodInfo* m = info->findMethod(b.method);
  if (m == nullptr) {
    err = "unknown method '" + b.method + "' of " + b.component;
    return false;
  }
  if (const auto arg = j.find("arg"); arg != j.end() && !readArg(*arg, b, err)) return false;
  // Kinds must be equal, with no widening: a method taking a float does not accept {"int": 2},
  // though {"float": 2} works. A missing or null arg leaves the default kind, which is compared
  // here as well.
  if (m->arg != b.arg.kind) {
    err = "wrong argument: " + b.component + "." + b.method + " takes " +
          bindArgKindName(m->arg) + ", the binding passes " + bindArgKindName(b.arg.kind);
    return false;
  }
  b.call = m->call;
  return true;
}

std::string argLabel(const BindArg& a) {
  switch (a.kind) {
    case BindArg::Kind::None: return "";
    case BindArg::Kind::Object: return a.object ? a.object->name() : "null";
    case BindArg::Kind::Int: return std::to_string(a.i);
    case BindArg::Kind::Bool: return a.b ? "true" : "false";
    case BindArg::Kind::Float: return shortestFloat(a.f);
    // Dumping through JSON adds quotes and escapes, so a text argument stands out from a number or
    // an object name in the label.
    case BindArg::Kind::String: return Json(a.s).dump();
  }
  return "";
}

// A null result comes with a reason in err, which the callers prefix with the binding's index.
SceneObject* resolveOrSelf(LoadContext& ctx, const std::string& path, std::string& err) {
  if (path == kSelf) {
    if (ctx.self() == nullptr) err = "\"@self\" used outside an object";
    return ctx.self();
  }
  return ctx.resolve(path, err);
}

bool bindAll(LoadContext& ctx, Event<>& ev, std::vector<Binding>& list, std::string& err) {
  // Starts from an empty event, so the list replaces earlier bindings. If a later binding fails,
  // those already added stay in the event and the caller gets false.
  ev.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    Binding& b = list[i];
    const std::string at = detail::indexPrefix(i);
    SceneObject* obj = resolveOrSelf(ctx, b.target, err);
    if (obj == nullptr) {
      err = at + err;
      return false;
    }
    if (b.isSetActive) {
      const bool on = b.activeValue;
      // The callback captures a plain pointer; the shared pointer goes to the event as a separate
      // argument.
      ev.add(obj->shared_from_this(), nullptr, [obj, on]() { obj->setActive(on); },
             obj->name() + ".setActive(" + (on ? "true" : "false") + ")");
      continue;
    }
    Component* comp = obj->getComponent(b.component);
    if (comp == nullptr) {
      err = at + "'" + b.target + "' has no " + b.component;
      return false;
    }
    if (b.arg.kind == BindArg::Kind::Object) {
      SceneObject* argObj = resolveOrSelf(ctx, b.argPath, err);
      if (argObj == nullptr) {
        err = at + "arg: " + err;
        return false;
      }
      // Must come before the label and the callback are made, since both take their values from
      // b.arg.
      b.arg.object = Ref<SceneObject>::from(argObj);
    }
    std::string label = b.component + "." + b.method + "(" + argLabel(b.arg) + ")";
    ev.add(comp->shared_from_this(), nullptr,
           [comp, call = b.call, arg = b.arg]() { call(*comp, arg); }, std::move(label));
  }
  return true;
}

}  // namespace

bool FieldCodec<Event<>>::read(const Json& j, Event<>& v, LoadContext& ctx, std::string& err) {
  if (j.is_null()) {
    // Withdraws a fill deferred earlier for this same event, which would otherwise put bindings
    // back after the clear.
    ctx.cancel(&v);
    v.clear();
    return true;
  }
  if (!j.is_array()) {
    err = "expected an array of bindings";
    return false;
  }
  // Sized up front so that entry i belongs to j[i], and both stages report the same index.
  std::vector<Binding> list(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    if (!readBinding(j[i], ctx.types(), list[i], err)) {
      err = detail::indexPrefix(i) + err;
      return false;
    }
  }
  // v is captured by reference, so the event must stay at its address until the step runs. The
  // lambda is mutable because bindAll stores resolved argument objects in the list.
  ctx.defer(&v, [&v, list = std::move(list)](LoadContext& c, std::string& e) mutable {
    return bindAll(c, v, list, e);
  });
  return true;
}

Json FieldCodec<Event<>>::write(const Event<>& v) {
  Json a = Json::array();
  // Emits label text such as Door.setActive(true), not binding objects.
  for (auto& label : v.labels()) a.push_back(std::move(label));
  return a;
}

}  // namespace sky
