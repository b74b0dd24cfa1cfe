#pragma once
// Releasing FB ad objects safely: never inside one of the object's own callbacks.
#include <functional>
#include <memory>

namespace sky::fbrelease {

// The FB object whose callback runs now (identity only), or nullptr.
const void* inCallback();
// Marks `ad` as running one of its callbacks for the scope's lifetime.
class CallbackScope {
 public:
  explicit CallbackScope(const void* ad);
  ~CallbackScope();
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;

 private:
  const void* previous_;
};

// Disposes ad now, or at the sandbox's next delivery round when called from inside one of its
// own callbacks.
template <class Ad>
void release(std::shared_ptr<Ad> ad);

void releaseLater(std::function<void()> dispose);

template <class Ad>
void release(std::shared_ptr<Ad> ad) {
  if (!ad) return;
  if (ad.get() == inCallback()) {
    releaseLater([ad] { ad->dispose(); });
  } else {
    ad->dispose();
  }
}

}  // namespace sky::fbrelease
