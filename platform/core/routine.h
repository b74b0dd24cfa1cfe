#pragma once
// DelayedRoutine: a C++20 coroutine that a component starts and that suspends itself for a
// number of seconds of game time (co_await wait(s)) or until the next frame
// (co_await nextFrame()). It runs its first step at once when started, belongs to the component
// it was started on, and ends when that component stops its routines or its object is
// deactivated or destroyed.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace sky {

class RoutineScheduler;

// Shared between a component and its routines so that a routine can tell, without touching the
// component, whether it was stopped. Single-threaded reference count.
struct RoutineOwner {
  uint32_t refs = 1;
  uint32_t generation = 0;
  void retain() { ++refs; }
  void release() {
    if (--refs == 0) delete this;
  }
};

class DelayedRoutine {
 public:
  enum class WaitKind : uint8_t { None, NextFrame, Seconds };

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    RoutineOwner* owner = nullptr;
    uint32_t generation = 0;
    WaitKind kind = WaitKind::None;
    int64_t suspendFrame = 0;
    double wakeTime = 0.0;

    DelayedRoutine get_return_object() {
      return DelayedRoutine{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
    ~promise_type() {
      if (owner != nullptr) owner->release();
    }
    // Coroutine frames come from a small pool: boarding starts a routine every frame.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  DelayedRoutine() = default;
  explicit DelayedRoutine(Handle h) : handle_(h) {}
  DelayedRoutine(DelayedRoutine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  DelayedRoutine& operator=(DelayedRoutine&& o) noexcept;
  DelayedRoutine(const DelayedRoutine&) = delete;
  DelayedRoutine& operator=(const DelayedRoutine&) = delete;
  ~DelayedRoutine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(DelayedRoutine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(DelayedRoutine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// co_await wait(s): resume once scaled game time has advanced by s (next frame when s <= 0).
inline WaitSeconds wait(float seconds) { return WaitSeconds{seconds}; }
// co_await nextFrame(): resume on the next frame, also while TimeScale is 0.
inline WaitNextFrame nextFrame() { return WaitNextFrame{}; }

class Time;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine's first step now; keeps it if it suspended. Returns true when started.
  bool start(DelayedRoutine routine, RoutineOwner* owner);
  // Resumes, in start order, every routine whose wait is over and that did not suspend in this
  // frame. Routines of stopped owners are dropped.
  void resumeDue();
  // Drops every routine (engine shutdown).
  void clear();
  size_t liveCount() const { return handles_.size(); }
  // Bytes held by live coroutine frames (all schedulers) plus this scheduler's list.
  size_t bytesInUse() const;
  static size_t frameBytesInUse();

  const Time& time() const { return time_; }

 private:
  bool finishedOrStopped(DelayedRoutine::Handle h) const;
  const Time& time_;
  std::vector<DelayedRoutine::Handle> handles_;
  bool resuming_ = false;
};

}  // namespace sky
