/*
 * Runs routines by polling. Each awaitable's await_suspend writes what the routine waits for into
 * its promise, and PollRoutine resumes the routine once that wait is over. StartRoutine has to
 * come first, because it stores the host whose clocks the awaitables and Satisfied read. A routine
 * awaiting another keeps the child's handle, so polling the outer one reaches down to the
 * innermost.
 */
#include "engine/core/Routine.h"

namespace engine {

namespace {

// Ends a wait whose summed clock is a rounding error short of the deadline, instead of one frame
// later.
constexpr double kTimeEpsilon = 1e-9;

bool Satisfied(const WaitState& wait, const RoutineHost& host, RoutinePhase phase) {
  const Time& time = host.routineTime();
  // A wait begun in frame 7 before the end phase ends in frame 7; one begun during that phase
  // needs frame 8.
  if (wait.kind == WaitKind::EndOfFrame)
    return phase == RoutinePhase::EndOfFrame && (!wait.inEndPhase || time.frameCount > wait.frame);
  if (phase != RoutinePhase::Resume) return false;
  switch (wait.kind) {
    case WaitKind::None: return true;
    case WaitKind::GameTime: return time.time + kTimeEpsilon >= wait.until;
    case WaitKind::RealTime: return time.unscaledTime + kTimeEpsilon >= wait.until;
    case WaitKind::NextFrame: return time.frameCount > wait.frame;
    case WaitKind::Until: return wait.predicate();
    default: return false;
  }
}

RoutineHost& HostOf(Routine::Handle h) { return *h.promise().host; }

}  // namespace

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  // The child runs on its parent's host, up to its own first wait.
  if (!StartRoutine(child, HostOf(parent))) {
    parent.promise().wait = WaitState{WaitKind::Child, 0, 0, false, {}, child};
    return true;
  }
  return false;  // the child ended at once: carry on without suspending
}

void Routine::ChildAwaiter::await_resume() const {
  // An exception that ended the child surfaces in the parent, at its co_await.
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::GameTime, HostOf(h).routineTime().time + seconds, 0, false, {}, {}};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::RealTime, HostOf(h).routineTime().unscaledTime + seconds, 0, false, {}, {}};
}

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::NextFrame, 0, HostOf(h).routineTime().frameCount, false, {}, {}};
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  RoutineHost& host = HostOf(h);
  h.promise().wait =
      WaitState{WaitKind::EndOfFrame, 0, host.routineTime().frameCount, host.inEndOfFramePhase(), {}, {}};
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::Until, 0, 0, false, predicate, {}};
}

bool PollRoutine(Routine::Handle handle, RoutinePhase phase) {
  if (handle.done()) return true;
  auto& promise = handle.promise();
  if (promise.wait.kind == WaitKind::Child) {
    auto child = Routine::Handle::from_address(promise.wait.child.address());
    if (!PollRoutine(child, phase)) return false;
  } else if (!Satisfied(promise.wait, *promise.host, phase)) {
    return false;
  }
  // Cleared before resuming, because the resumed body writes its next wait into this same field.
  promise.wait = WaitState{};
  handle.resume();
  return handle.done();
}

bool StartRoutine(Routine::Handle handle, RoutineHost& host) {
  handle.promise().host = &host;
  handle.resume();
  return handle.done();
}

}  // namespace engine
