#pragma once
// A list of callbacks with weak targets. Invoking walks a snapshot, so a handler may add or
// remove handlers, or destroy its own object; handlers whose target is gone are skipped and
// dropped.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sky {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // Adds a handler owned by `target`; key identifies it for remove() (for example the address
  // of a member function). A target of nullptr never expires.
  // label describes the handler for tools ("GameControl.PauseButtonClicked(obj)").
  template <class Target>
  void add(const std::shared_ptr<Target>& target, const void* key, Fn fn, std::string label = {}) {
    entries_.push_back(Entry{target, target != nullptr, target.get(), key, ++serial_, std::move(fn),
                             std::move(label)});
  }
  void add(Fn fn, std::string label = {}) {
    entries_.push_back(
        Entry{{}, false, nullptr, nullptr, ++serial_, std::move(fn), std::move(label)});
  }
  // Labels of the live handlers, in call order.
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) {
      if (!(e.weak && e.target.expired())) out.push_back(e.label);
    }
    return out;
  }

  // Member-function convenience: event.add(self, &T::method).
  template <class T>
  void add(T* self, void (T::*method)(Args...)) {
    auto sp = std::static_pointer_cast<T>(self->shared_from_this());
    T* raw = self;
    add(sp, keyOf(method), [raw, method](Args... a) { (raw->*method)(a...); });
  }
  template <class T>
  void remove(T* self, void (T::*method)(Args...)) {
    removeKey(self, keyOf(method));
  }
  void removeKey(const void* targetId, const void* key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->targetId == targetId && it->key == key) {
        entries_.erase(it);
        return;
      }
    }
  }

  void invoke(Args... args) {
    auto snapshot = entries_;
    for (auto& e : snapshot) {
      if (e.weak && e.target.expired()) continue;
      if (!contains(e)) continue;  // removed by an earlier handler of this call
      e.fn(args...);
    }
    prune();
  }

  bool empty() {
    prune();
    return entries_.empty();
  }
  size_t size() {
    prune();
    return entries_.size();
  }
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::weak_ptr<const void> target;
    bool weak = false;
    const void* targetId = nullptr;
    const void* key = nullptr;
    uint64_t id = 0;
    Fn fn;
    std::string label;
  };
  template <class M>
  static const void* keyOf(M method) {
    // Member function pointers are not comparable across types; a per-method static gives a
    // stable identity for remove().
    static std::vector<std::pair<M, const void*>> table;
    for (auto& [m, k] : table) {
      if (m == method) return k;
    }
    static std::deque<char> storage;
    storage.push_back(0);
    table.emplace_back(method, &storage.back());
    return &storage.back();
  }
  bool contains(const Entry& e) const {
    for (const auto& x : entries_) {
      if (x.id == e.id) return true;
    }
    return false;
  }
  void prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.weak && e.target.expired(); });
  }
  std::vector<Entry> entries_;
  uint64_t serial_ = 0;
};

}  // namespace sky
