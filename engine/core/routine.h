#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace tov {

class Component;
class World;
struct RoutineState;

// A timed routine: a C++20 coroutine that a component runs on the frame loop.
//   Routine Blink() { while (true) { co_await Wait(0.5f); Toggle(); } }
//   StartCoroutine(Blink());
// A routine runs synchronously up to its first co_await when started. It may
// co_await another Routine, which then runs to its end before the caller goes on.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> parent;
    std::exception_ptr exception;
    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  struct ChildAwaiter;
  ChildAwaiter operator co_await() &&;
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() noexcept { return !child.handle_ || child.handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume();
};

inline Routine::ChildAwaiter Routine::operator co_await() && {
  return ChildAwaiter{std::move(*this)};
}

enum class WaitKind { None, GameTime, RealTime, NextFrame, FixedStep, Until, While };

// What a suspended routine waits for. Filled by the awaiters below.
struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double until = 0;
  int64_t issuedFrame = 0;
  std::function<bool()> predicate;
};

// Awaiters. Each suspends at least until the next frame, even for zero seconds.
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() noexcept {}
};

WaitAwaiter Wait(float seconds);          // game time (stops while timeScale is 0)
WaitAwaiter WaitRealtime(float seconds);  // unscaled time
WaitAwaiter NextFrame();
WaitAwaiter WaitFixedStep();  // resumes after the next physics step
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitWhile(std::function<bool()> predicate);

// Handle to a started routine; stays valid (and reads as not running) after the routine ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const RoutineHandle&) const = default;

 private:
  uint64_t id_ = 0;
};

struct RoutineState {
  uint64_t id = 0;
  std::string name;
  Component* owner = nullptr;
  World* world = nullptr;  // the owner's world, whose clock the waits read
  Routine::Handle root;
  std::coroutine_handle<> current;
  RoutineWait wait;
  bool completed = false;  // the body returned
  bool finished = false;   // ended one way or another; the frame is gone
  bool stopped = false;
  bool running = false;
};

}  // namespace tov
