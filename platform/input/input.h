#pragma once
// Input as the scripts see it: named keys with held / went down / went up this frame, named
// axes (the virtual joystick publishes "Vertical", "Horizontal", "Horizontal1"), device
// acceleration and the pointer. Front ends (the window, the automation driver, the autopilot)
// feed it raw events; it turns them into per-frame states in beginFrame.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_service.h"
#include "platform/core/math.h"

namespace sky {

enum class Key : uint8_t {
  W, S, A, D, Q, E, Space, C, M, RightShift, Escape, Up, Down, Left, Right, Return, F11,
  Count
};
const char* keyName(Key k);
// Case-insensitive: "w", "Space", "RightShift", "Escape" (also "back"), "Up", ...
bool parseKey(std::string_view s, Key& out);

struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  int id = 0;        // finger (0 for the mouse)
  Vec2 screen{0.0f}; // pixels, origin top-left
};

class Input : public EngineService {
 public:
  struct KeyEvent {
    Key key;
    bool press;
  };
  // What front ends wrote since the last frame, as the next beginFrame takes it in; a replay
  // keeps it and gives it back in place of the live sources.
  struct Pending {
    std::vector<KeyEvent> keys;
    std::vector<Key> taps;
    std::vector<PointerEvent> pointer;
  };
  Pending pending() const { return {pendingKeys_, pendingTaps_, pendingPointer_}; }
  void replacePending(Pending p);
  const std::map<std::string, float, std::less<>>& axes() const { return axes_; }

  // --- what scripts read ---
  bool getKey(Key k) const { return held_[idx(k)]; }
  bool getKeyDown(Key k) const { return down_[idx(k)]; }
  bool getKeyUp(Key k) const { return up_[idx(k)]; }
  // The back key is Escape.
  bool backDown() const { return getKeyDown(Key::Escape); }
  float axis(std::string_view name) const;
  // Where the named axis keeps its value, or nullptr while it has never been set. Axes are
  // never removed, so the address holds for this Input's life (see AxisReader).
  const float* axisValue(std::string_view name) const;
  // How many axes have been set; it only grows.
  size_t axisCount() const { return axes_.size(); }
  // Tells this Input from any other, also one later built at the same address.
  uint64_t serial() const { return serial_; }
  const Vec3& acceleration() const { return acceleration_; }
  // The window or page lost the focus since the last frame (switching apps, minimised,
  // hidden): true for one frame, as a key that went down. Never taken by the back taker.
  bool focusLost() const { return focusLost_; }
  bool hasFocus() const { return hasFocus_; }

  // --- what front ends write ---
  // Keys and pointer events wait for the next beginFrame; axes and the acceleration are plain
  // values that read back as soon as they are set (the on-screen joystick and the gamepad set
  // them while they move).
  void pressKey(Key k);
  void releaseKey(Key k);
  // Down and up in the same frame: counts as went-down this frame and went-up the next.
  void tapKey(Key k);
  void setAxis(std::string_view name, float value);
  void setAcceleration(const Vec3& a) { acceleration_ = a; }
  void pushPointer(const PointerEvent& e) { pendingPointer_.push_back(e); }

  // Pointer events queued for this frame; the UI layer takes them in its beginFrame.
  std::vector<PointerEvent> takePointerEvents();

  // A layer above the scripts that answers the back key first (a full-screen ad): asked in
  // beginFrame when the key goes down; when it returns true it has used the press, and the
  // scripts read the key as not gone down.
  void setBackTaker(std::function<bool()> taker) { backTaker_ = std::move(taker); }
  bool hasBackTaker() const { return static_cast<bool>(backTaker_); }

  void beginFrame() override;
  // From Engine::setFocus; applied at the next beginFrame.
  void focusChanged(bool focused) override;

 private:
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> down_{};
  std::array<bool, kKeys> up_{};
  std::vector<KeyEvent> pendingKeys_;
  std::vector<Key> pendingTaps_;
  std::vector<Key> releaseNextFrame_;
  std::map<std::string, float, std::less<>> axes_;
  uint64_t serial_ = nextSerial();
  static uint64_t nextSerial();
  Vec3 acceleration_{0.0f};
  std::vector<PointerEvent> pendingPointer_;
  std::vector<PointerEvent> framePointer_;
  std::function<bool()> backTaker_;
  bool hasFocus_ = true;
  bool pendingFocus_ = true;
  bool focusLost_ = false;
  bool pendingFocusLost_ = false;
};

}  // namespace sky
