/*
 * Queues what front ends write and turns it into per-frame key, pointer and focus states. Key,
 * tap, pointer and focus changes wait in pending members until beginFrame moves them into the
 * state scripts read, so it must run once per frame before those reads. Axes skip the queue and
 * read back at once.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <atomic>
#include <cctype>

namespace sky {

namespace {
constexpr const char* kNames[] = {"W",     "S",     "A",          "D",      "Q",  "E",
                                  "Space", "C",     "M",          "RightShift", "Escape", "Up",
                                  "Down",  "Left",  "Right",      "Return", "F11"};
// Checks only the count: the names must also follow the order of Key, whose values index this
// table.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Key::Count));

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, which a plain char may hold, hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

const char* keyName(Key k) {
  const auto i = static_cast<size_t>(k);
  return i < static_cast<size_t>(Key::Count) ? kNames[i] : "?";
}

bool parseKey(std::string_view s, Key& out) {
  if (equalsNoCase(s, "back") || equalsNoCase(s, "esc")) {
    out = Key::Escape;
    return true;
  }
  for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i) {
    if (equalsNoCase(s, kNames[i])) {
      out = static_cast<Key>(i);
      return true;
    }
  }
  return false;
}

float Input::axis(std::string_view name) const {
  const auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

const float* Input::axisValue(std::string_view name) const {
  const auto it = axes_.find(name);
  // Map nodes stay put when others are inserted, so this address outlives later setAxis calls.
  return it == axes_.end() ? nullptr : &it->second;
}

uint64_t Input::nextSerial() {
  // Starts at 1, so the 0 a fresh AxisReader holds matches no Input.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void Input::pressKey(Key k) { pendingKeys_.push_back({k, true}); }
void Input::releaseKey(Key k) { pendingKeys_.push_back({k, false}); }
void Input::tapKey(Key k) {
  pendingKeys_.push_back({k, true});
  pendingTaps_.push_back(k);
}

void Input::setAxis(std::string_view name, float value) {
  const float v = math::clamp(value, -1.0f, 1.0f);
  auto it = axes_.find(name);
  if (it == axes_.end()) {
    axes_.emplace(std::string(name), v);
  } else {
    it->second = v;
  }
}

void Input::replacePending(Pending p) {
  pendingKeys_ = std::move(p.keys);
  pendingTaps_ = std::move(p.taps);
  pendingPointer_ = std::move(p.pointer);
}

std::vector<PointerEvent> Input::takePointerEvents() {
  std::vector<PointerEvent> out;
  out.swap(framePointer_);
  return out;
}

void Input::focusChanged(bool focused) {
  pendingFocus_ = focused;
  // Lost and back before the next frame still counts: the player was away.
  if (!focused) pendingFocusLost_ = true;
}

void Input::beginFrame() {
  focusLost_ = pendingFocusLost_;
  pendingFocusLost_ = false;
  hasFocus_ = pendingFocus_;
  down_.fill(false);
  up_.fill(false);
  // Taps of the previous frame are released now, so a tap is held for exactly one frame.
  std::vector<Key> releases;
  releases.swap(releaseNextFrame_);
  auto events = std::move(pendingKeys_);
  pendingKeys_.clear();
  // Runs before the new events, so a key tapped last frame and pressed again now reads as both up
  // and down.
  for (Key k : releases) {
    const size_t i = idx(k);
    if (held_[i]) {
      held_[i] = false;
      up_[i] = true;
    }
  }
  // Repeated presses of a held key change nothing. Press and release in one frame set both down_
  // and up_ and leave held_ false.
  for (const auto& e : events) {
    const size_t i = idx(e.key);
    if (e.press && !held_[i]) {
      held_[i] = true;
      down_[i] = true;
    } else if (!e.press && held_[i]) {
      held_[i] = false;
      up_[i] = true;
    }
  }
  // This frame's taps come up at the next frame.
  releaseNextFrame_ = std::move(pendingTaps_);
  pendingTaps_.clear();
  framePointer_ = std::move(pendingPointer_);
  pendingPointer_.clear();
  const size_t back = idx(Key::Escape);
  // Only down_ is cleared: held_ stays true, and the later release still shows in up_.
  if (down_[back] && backTaker_ && backTaker_()) down_[back] = false;
}

}  // namespace sky
