#pragma once
// Weak references between scene objects and components. A Ref to something that has been
// destroyed reads as empty; it never dangles.
#include <cstddef>
#include <memory>

namespace sky {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: allows `ref = nullptr`
  Ref(const std::shared_ptr<T>& p) : weak_(p), raw_(p.get()) {}  // NOLINT: implicit on purpose
  template <class U>
  Ref(const Ref<U>& other) : weak_(other.weak()), raw_(other.get()) {}  // NOLINT

  T* get() const { return weak_.expired() ? nullptr : raw_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    weak_.reset();
    raw_ = nullptr;
  }
  const std::weak_ptr<T>& weak() const { return weak_; }

  // Builds a Ref from a raw pointer to an object that lives in a shared_ptr.
  static Ref from(T* p) {
    if (p == nullptr) return Ref{};
    return Ref{std::static_pointer_cast<T>(p->shared_from_this())};
  }

 private:
  std::weak_ptr<T> weak_;
  T* raw_ = nullptr;
};

template <class T>
Ref<T> refTo(T* p) {
  return Ref<T>::from(p);
}

}  // namespace sky
