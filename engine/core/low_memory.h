#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace tov {

// The operating system's "memory is low" notice, passed on to whoever
// subscribed (caches, pools). The platform layer calls NotifyLowMemory.
class LowMemorySignal {
 public:
  using Callback = std::function<void()>;

  // Unsubscribes when destroyed or reset; safe to outlive the signal.
  class Subscription {
   public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset();
    bool Active() const;

   private:
    friend class LowMemorySignal;
    struct State;
    Subscription(std::weak_ptr<State> state, int id) : state_(std::move(state)), id_(id) {}
    std::weak_ptr<State> state_;
    int id_ = 0;
  };

  LowMemorySignal();
  // The process-wide signal the platform layer raises.
  static LowMemorySignal& Global();

  [[nodiscard]] Subscription Subscribe(Callback callback);
  // Calls every callback subscribed when the call starts and still subscribed
  // when its turn comes, in subscription order. A callback that throws is
  // logged and the others still run.
  void NotifyLowMemory();
  size_t SubscriberCount() const;

 private:
  std::shared_ptr<Subscription::State> state_;
};

}  // namespace tov
