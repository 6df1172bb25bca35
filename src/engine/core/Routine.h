#pragma once
// Timed routines as C++20 coroutines: `co_await WaitForSeconds(2)` and friends. A routine belongs to a
// component; starting it runs it at once up to its first wait, and it ends when its object is
// deactivated or destroyed.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Time.h"

namespace engine {

/// Names one started routine for StopCoroutine; ids are never reused, 0 means none was started.
using RoutineId = long long;

/// What a routine asks of whoever runs it: the frame's clocks, and whether the end-of-frame phase is on.
/// The engine is the host; routines need nothing else of it, so they sit below the scene objects.
class RoutineHost {
 public:
  virtual const Time& routineTime() const = 0;
  virtual bool inEndOfFramePhase() const = 0;

 protected:
  ~RoutineHost() = default;
};

enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Child };

/// What a suspended routine waits for.
struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0;         // game or real time to reach
  long long frame = 0;      // frame at which the wait began
  bool inEndPhase = false;  // an end-of-frame wait begun during the end-of-frame phase waits a frame more
  std::function<bool()> predicate;
  std::coroutine_handle<> child;  // a nested routine being awaited
};

/// A timed routine. Move-only; owns its coroutine frame until handed to the scheduler.
class Routine {
 public:
  struct promise_type {
    RoutineHost* host = nullptr;
    WaitState wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

  /// Awaiting a routine runs it as a nested routine: the caller resumes when it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const;
  };
  ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{handle_}; }
  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Base of the wait awaitables: each fills in the routine's wait state when it suspends.
struct WaitAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

/// Waits the given seconds of game time (held while the time scale is 0).
struct WaitForSeconds : WaitAwaiter {
  explicit WaitForSeconds(double s) : seconds(s) {}
  double seconds;
  void await_suspend(Routine::Handle h) const;
};

/// Waits the given seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime : WaitAwaiter {
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  double seconds;
  void await_suspend(Routine::Handle h) const;
};

/// Resumes in the next frame's routine phase.
struct NextFrame : WaitAwaiter {
  void await_suspend(Routine::Handle h) const;
};

/// Resumes at the end of the frame, after rendering.
struct WaitForEndOfFrame : WaitAwaiter {
  void await_suspend(Routine::Handle h) const;
};

/// Resumes in the first routine phase in which the predicate is true (waits on pending work).
struct WaitUntil : WaitAwaiter {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const;
};

/// The phase of the frame in which waits are checked.
enum class RoutinePhase { Resume, EndOfFrame };

/// Polls one routine in the given phase: resumes it when its wait is over. True once it has ended.
bool PollRoutine(Routine::Handle handle, RoutinePhase phase);

/// Runs a fresh routine up to its first wait. True once it has ended.
bool StartRoutine(Routine::Handle handle, RoutineHost& host);

}  // namespace engine
