/*
 * Runs nested routines by handing control straight from one coroutine to another: awaiting a child
 * jumps into it, and its end jumps back to the parent. The chain shares one RoutineState, whose
 * current handle names the innermost routine and whose wait says what it is suspended on.
 */
#include "engine/core/routine.h"

#include "engine/core/world.h"

namespace tov {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    // The child's frame is about to go away with its awaiter, so current must point at the parent
    // again.
    if (p.state) p.state->current = p.parent;
    return p.parent;
  }
  // Without a parent this is the outermost routine, so the whole chain is done.
  if (p.state) p.state->completed = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
  auto& cp = child.handle_.promise();
  cp.parent = parent;
  cp.state = parent.promise().state;
  if (cp.state) cp.state->current = child.handle_;
  return child.handle_;
}

void Routine::ChildAwaiter::await_resume() {
  // A child's exception was stored in its promise; it surfaces here, at the parent's co_await.
  if (child.handle_ && child.handle_.promise().exception)
    std::rethrow_exception(child.handle_.promise().exception);
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void WaitAwaiter::await_suspend(Routine::Handle h) {
  RoutineState* st = h.promise().state;
  const World& world = st && st->world ? *st->world : World::Current();
  wait.issuedFrame = world.frameCount();
  // Until arrives as a duration and becomes a deadline: Wait(0.5f) issued at time 10 stores 10.5.
  if (wait.kind == WaitKind::GameTime) wait.until += world.time();
  if (wait.kind == WaitKind::RealTime) wait.until += world.realtimeSinceStartup();
  if (st) {
    st->current = h;
    st->wait = std::move(wait);
  }
}

WaitAwaiter Wait(float s) {
  return {RoutineWait{WaitKind::GameTime, s, 0, {}}};
}
WaitAwaiter WaitRealtime(float s) {
  return {RoutineWait{WaitKind::RealTime, s, 0, {}}};
}
WaitAwaiter NextFrame() {
  return {RoutineWait{WaitKind::NextFrame, 0, 0, {}}};
}
WaitAwaiter WaitFixedStep() {
  return {RoutineWait{WaitKind::FixedStep, 0, 0, {}}};
}
WaitAwaiter WaitUntil(std::function<bool()> p) {
  return {RoutineWait{WaitKind::Until, 0, 0, std::move(p)}};
}
WaitAwaiter WaitWhile(std::function<bool()> p) {
  return {RoutineWait{WaitKind::While, 0, 0, std::move(p)}};
}

}  // namespace tov
