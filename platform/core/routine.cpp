/*
 * Keeps suspended coroutines and resumes them once their wait is over. start runs a routine's
 * first step and stores its handle if it suspended; the awaiters write the wait kind, frame and
 * wake time into the promise, and resumeDue reads them back to decide which routines run.
 * Coroutine frames come from free lists shared by all schedulers, held in plain globals without
 * locking, so routines must stay on one thread.
 */
#include "platform/core/routine.h"

#include <array>
#include <cstdlib>
#include <new>

#include "platform/core/time.h"

namespace sky {

namespace {
// Free lists per 32-byte size class up to 1 KiB; larger frames go to the heap directly.
constexpr std::size_t kClassBytes = 32;
constexpr std::size_t kClasses = 32;
struct FreeNode {
  FreeNode* next;
};
std::array<FreeNode*, kClasses> gFree{};
std::size_t gFrameBytes = 0;

// Rounds up: 33 bytes give (33 + 31) / 32 = 2, a 64-byte block. Class 31, 992 bytes, is the
// largest that is pooled.
std::size_t classOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }
// What a frame of this size holds: its whole pool class, or itself when too big to pool.
std::size_t heldBytes(std::size_t size) {
  const std::size_t c = classOf(size);
  return c < kClasses ? c * kClassBytes : size;
}
}  // namespace

void* DelayedRoutine::promise_type::operator new(std::size_t size) {
  gFrameBytes += heldBytes(size);
  const std::size_t c = classOf(size);
  if (c < kClasses) {
    if (FreeNode* n = gFree[c]) {
      gFree[c] = n->next;
      return n;
    }
    return ::operator new(c * kClassBytes);
  }
  return ::operator new(size);
}

// The size must match the one given to operator new, since it alone selects the free list and the
// bytes to subtract. Pooled blocks are kept for reuse and not returned to the heap.
void DelayedRoutine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  gFrameBytes -= heldBytes(size);
  const std::size_t c = classOf(size);
  if (c < kClasses) {
    auto* n = static_cast<FreeNode*>(p);
    n->next = gFree[c];
    gFree[c] = n;
    return;
  }
  ::operator delete(p);
}

DelayedRoutine& DelayedRoutine::operator=(DelayedRoutine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

DelayedRoutine::~DelayedRoutine() {
  if (handle_) handle_.destroy();
}

void WaitSeconds::await_suspend(DelayedRoutine::Handle h) const noexcept {
  auto& p = h.promise();
  const Time& t = p.scheduler->time();
  p.kind = DelayedRoutine::WaitKind::Seconds;
  p.suspendFrame = t.frameCount();
  p.wakeTime = t.time() + static_cast<double>(seconds);
}

void WaitNextFrame::await_suspend(DelayedRoutine::Handle h) const noexcept {
  auto& p = h.promise();
  p.kind = DelayedRoutine::WaitKind::NextFrame;
  p.suspendFrame = p.scheduler->time().frameCount();
}

RoutineScheduler::~RoutineScheduler() { clear(); }

std::size_t RoutineScheduler::frameBytesInUse() { return gFrameBytes; }

std::size_t RoutineScheduler::bytesInUse() const {
  return gFrameBytes + handles_.capacity() * sizeof(DelayedRoutine::Handle);
}

// A routine without an owner counts as stopped, so it gets its first step and is dropped at its
// first wait.
bool RoutineScheduler::finishedOrStopped(DelayedRoutine::Handle h) const {
  const auto& p = h.promise();
  return h.done() || p.owner == nullptr || p.owner->generation != p.generation;
}

bool RoutineScheduler::start(DelayedRoutine routine, RoutineOwner* owner) {
  DelayedRoutine::Handle h = routine.release();
  if (!h) return false;
  auto& p = h.promise();
  p.scheduler = this;
  // The reference is taken before the first step, so the owner block outlives a component that
  // this step destroys; the promise's destructor gives it back.
  if (owner != nullptr) {
    owner->retain();
    p.owner = owner;
    p.generation = owner->generation;
  }
  // The first step runs at once, wherever the routine is started.
  p.kind = DelayedRoutine::WaitKind::None;
  h.resume();
  if (finishedOrStopped(h)) {
    h.destroy();
    return true;
  }
  handles_.push_back(h);
  return true;
}

void RoutineScheduler::resumeDue() {
  resuming_ = true;
  const int64_t frame = time_.frameCount();
  const double now = time_.time();
  const std::size_t n = handles_.size();
  bool anyGone = false;
  for (std::size_t i = 0; i < n; ++i) {
    // The handle is copied because a resumed routine may start another, and that push_back can
    // move the list. Such new entries lie past n and wait for a later call.
    DelayedRoutine::Handle h = handles_[i];
    auto& p = h.promise();
    if (finishedOrStopped(h)) {
      h.destroy();
      handles_[i] = {};
      anyGone = true;
      continue;
    }
    // Needs a later frame: wait(0) in frame 10 is due by time at once but resumes in frame 11 at
    // the earliest.
    if (p.suspendFrame >= frame) continue;
    const bool due = p.kind == DelayedRoutine::WaitKind::NextFrame ||
                     (p.kind == DelayedRoutine::WaitKind::Seconds && now >= p.wakeTime);
    if (!due) continue;
    h.resume();
    if (finishedOrStopped(h)) {
      h.destroy();
      handles_[i] = {};
      anyGone = true;
    }
  }
  if (anyGone) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < handles_.size(); ++r) {
      if (handles_[r]) handles_[w++] = handles_[r];
    }
    handles_.resize(w);
  }
  resuming_ = false;
}

void RoutineScheduler::clear() {
  // Destroying a frame may release the last reference to an owner; nothing resumes here.
  auto all = std::move(handles_);
  handles_.clear();
  for (auto h : all) h.destroy();
}

}  // namespace sky
