#include "platform/core/object_path.h"

#include <charconv>
#include <utility>

#include "platform/core/scene_object.h"

namespace sky {
namespace {

// Splits "name#2" into the name and the index among siblings of that name.
std::pair<std::string_view, size_t> splitIndex(std::string_view seg) {
  const size_t hash = seg.rfind('#');
  if (hash == std::string_view::npos || hash + 1 == seg.size()) return {seg, 0};
  const std::string_view num = seg.substr(hash + 1);
  size_t v = 0;
  const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
  if (ec != std::errc{} || end != num.data() + num.size()) return {seg, 0};
  return {seg.substr(0, hash), v};
}

SceneObject* pick(const std::vector<std::shared_ptr<SceneObject>>& list, std::string_view seg) {
  const auto [name, want] = splitIndex(seg);
  size_t seen = 0;
  for (const auto& o : list) {
    if (o->name() != name) continue;
    if (seen == want) return o.get();
    ++seen;
  }
  return nullptr;
}

// Walks the segments of path from `cur`; the first name is looked up in `first` when given.
SceneObject* walk(SceneObject* cur, const std::vector<std::shared_ptr<SceneObject>>* first,
                  std::string_view path) {
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view seg = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (seg.empty() || seg == ".") continue;
    const auto& list = first != nullptr ? *first : cur->children();
    first = nullptr;
    cur = pick(list, seg);
    if (cur == nullptr) return nullptr;
  }
  return cur;
}

}  // namespace

SceneObject* findBelow(const SceneObject& root, std::string_view path) {
  // The walk hands back objects of the tree it was given; it changes none of them.
  return walk(const_cast<SceneObject*>(&root), nullptr, path);
}

SceneObject* findAmong(const std::vector<std::shared_ptr<SceneObject>>& roots, std::string_view path) {
  return walk(nullptr, &roots, path);
}

}  // namespace sky
