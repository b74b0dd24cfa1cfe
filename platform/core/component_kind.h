#pragma once
// Asking a component whether it is a T (getComponent<T> and the scene's look-ups by kind).
//
// dynamic_cast answers it, but each class it passes on the way that is not T costs a strcmp of
// mangled type names (type identity may span shared objects), and the frame asks it thousands
// of times, mostly with the answer no. The answer only depends on the component's own class,
// so it is worked out once per (class, T) and remembered, keyed by the class's type_info.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace sky {

class Component;

namespace component_detail {

// One thread's answers for one T: an open-addressed table keyed by the type_info address, the
// low bit of an entry holding the answer (type_info objects are at least 2-aligned). When the
// table is three quarters full new classes are asked of dynamic_cast every time instead.
class KindAnswers {
 public:
  static constexpr size_t kSlots = 128;
  static constexpr size_t kMaxFill = kSlots * 3 / 4;
  // 1 yes, 0 no, -1 not known yet.
  int find(const std::type_info* type) const {
    const uintptr_t key = reinterpret_cast<uintptr_t>(type);
    for (size_t i = start(key);; i = (i + 1) % kSlots) {
      const uintptr_t e = slots_[i];
      if (e == 0) return -1;
      if ((e & ~uintptr_t{1}) == key) return static_cast<int>(e & 1);
    }
  }
  void remember(const std::type_info* type, bool yes) {
    const uintptr_t key = reinterpret_cast<uintptr_t>(type);
    if (used_ >= kMaxFill || (key & 1) != 0) return;
    size_t i = start(key);
    while (slots_[i] != 0) i = (i + 1) % kSlots;
    slots_[i] = key | (yes ? 1 : 0);
    ++used_;
  }

 private:
  static size_t start(uintptr_t key) { return static_cast<size_t>((key >> 3) * 0x9E3779B97F4A7C15ULL >> 57); }
  uintptr_t slots_[kSlots] = {};
  size_t used_ = 0;
};
static_assert(KindAnswers::kSlots == 128, "start() hashes to 7 bits");

template <class T>
KindAnswers& answersFor() {
  // Per thread: engines may run on several threads at once (tests do).
  thread_local KindAnswers answers;
  return answers;
}

// Whether T can be reached from Component* by static_cast (a class derived from Component,
// not through a virtual base); otherwise (an interface beside Component) dynamic_cast does it.
template <class T>
constexpr bool downcastable = std::is_base_of_v<Component, T> && requires(Component* c) { static_cast<T*>(c); };

}  // namespace component_detail

// The component as a T, or nullptr: what dynamic_cast<T*>(c) gives, remembered per class.
template <class T, class C>
  requires std::is_base_of_v<Component, std::remove_const_t<C>>
auto componentAs(C* c) -> std::conditional_t<std::is_const_v<C>, const T*, T*> {
  using Out = std::conditional_t<std::is_const_v<C>, const T*, T*>;
  if (c == nullptr) return nullptr;
  using Kind = std::remove_const_t<T>;
  component_detail::KindAnswers& answers = component_detail::answersFor<Kind>();
  const std::type_info* type = &typeid(*c);
  const int known = answers.find(type);
  if (known == 0) return nullptr;
  if (known == 1) {
    if constexpr (component_detail::downcastable<Kind>) {
      return static_cast<Out>(c);
    } else {
      return dynamic_cast<Out>(c);
    }
  }
  Out cast = dynamic_cast<Out>(c);
  answers.remember(type, cast != nullptr);
  return cast;
}

}  // namespace sky
