#pragma once
// Releasing FB ad objects safely: never inside one of the object's own callbacks.
#include <functional>
#include <memory>

#include "platform/script_api.h"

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

// Disposes ad now or, when called from inside one of its own callbacks, in the next frame
// through the seam (with or without an ad sandbox: the callback's caller still holds the ad).
template <class Ad>
void release(ScriptApi& game, std::shared_ptr<Ad> ad) {
  if (!ad) return;
  if (ad.get() == inCallback()) {
    game.post([ad] { ad->dispose(); });
  } else {
    ad->dispose();
  }
}

}  // namespace sky::fbrelease
