#include "engine/core/Routine.h"

#include "engine/scene/Engine.h"

namespace engine {

namespace {

constexpr double kTimeEpsilon = 1e-9;

bool Satisfied(const WaitState& wait, Engine& engine, RoutinePhase phase) {
  const Time& time = engine.time();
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

Engine& EngineOf(Routine::Handle h) { return *h.promise().engine; }

}  // namespace

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  if (!StartRoutine(child, EngineOf(parent))) {
    parent.promise().wait = WaitState{WaitKind::Child, 0, 0, false, {}, child};
    return true;
  }
  return false;  // the child ended at once: carry on without suspending
}

void Routine::ChildAwaiter::await_resume() const {
  if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::GameTime, EngineOf(h).time().time + seconds, 0, false, {}, {}};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::RealTime, EngineOf(h).time().unscaledTime + seconds, 0, false, {}, {}};
}

void NextFrame::await_suspend(Routine::Handle h) const {
  h.promise().wait = WaitState{WaitKind::NextFrame, 0, EngineOf(h).time().frameCount, false, {}, {}};
}

void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  Engine& e = EngineOf(h);
  h.promise().wait = WaitState{WaitKind::EndOfFrame, 0, e.time().frameCount, e.inEndOfFramePhase(), {}, {}};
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
  } else if (!Satisfied(promise.wait, *promise.engine, phase)) {
    return false;
  }
  promise.wait = WaitState{};
  handle.resume();
  return handle.done();
}

bool StartRoutine(Routine::Handle handle, Engine& engine) {
  handle.promise().engine = &engine;
  handle.resume();
  return handle.done();
}

}  // namespace engine
